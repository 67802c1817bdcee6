// RunUobDocument and the three procedures that open the editor of a legal commitment: new, edit
// and copy, one run at a time, under the document service with the form "FIN\wRubForm".
#include "document_run.h"

#include "attachments_page.h"
#include "commitment_analytics.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_routines.h"
#include "dictionaries.h"
#include "document_callback.h"
#include "document_card.h"
#include "document_form.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;

constexpr uint8_t kEditorRunning = 9;  // the SystemInfo byte while the editor runs
constexpr const char* kAlreadyOpenTitle = "Внимание!";
constexpr const char* kAlreadyOpen = "Модуль Юридические обязательства\\n не может быть загружен повторно.";

// The SystemInfo byte holds 9 for the run and gets its value back however the run ends.
class EditorByte {
public:
    EditorByte() : info_(maltorn::s_GetDornInfo_()) {
        if (info_ == nullptr) return;
        kept_ = info_->editorByte;
        info_->editorByte = kEditorRunning;
    }
    ~EditorByte() {
        if (info_ != nullptr) info_->editorByte = kept_;
    }
    EditorByte(const EditorByte&) = delete;
    EditorByte& operator=(const EditorByte&) = delete;

private:
    SystemInfo* info_;
    uint8_t kept_ = 0;
};

// The working tables are emptied when the run ends, so that nothing reads a closed commitment's
// lines or analytics as those of an open one.
class WorkingTables {
public:
    WorkingTables() { Empty(); }
    ~WorkingTables() { Empty(); }
    WorkingTables(const WorkingTables&) = delete;
    WorkingTables& operator=(const WorkingTables&) = delete;

private:
    static void Empty() {
        for (TableDescr* table : {&ob::g_tmKekvTable, &ob::g_tFinAnlTable})
            if (rt::XIsOpen(table) != 0) rt::XDeleteAll(table);
    }
};

// tRubAnl and the distribution over cards (TFinAnl) are open for the run only.
class RunAnalytics {
public:
    RunAnalytics() {
        for (TableDescr* table : {&ob::g_rubAnlTable, &ob::g_tFinAnlTable})
            if (rt::XIsOpen(table) == 0) rt::XOpenEx(table, 2);
    }
    ~RunAnalytics() {
        for (TableDescr* table : {&ob::g_rubAnlTable, &ob::g_tFinAnlTable})
            if (rt::XIsOpen(table) != 0) rt::XClose(table);
    }
    RunAnalytics(const RunAnalytics&) = delete;
    RunAnalytics& operator=(const RunAnalytics&) = delete;
};

quentar::DocMode ServiceMode(uint8_t mode) {
    switch (mode) {
        case kUobNew:
            return quentar::kDocNew;
        case kUobCopy:
            return quentar::kDocCopy;
        default:
            return quentar::kDocEdit;
    }
}

TableDescr* CallerData() {
    const auto* list = static_cast<const decl::kavune::DsrxList*>(g_run.request.grid);
    return list != nullptr ? list->dataSet : nullptr;
}

// A new commitment is inserted at once and gets its number, which the caller's field receives.
void CreateCommitment() {
    TableDescr* rubRec = &ob::g_rubRecTable;
    rt::XUnposition(rubRec);
    rt::XClearRecord(rubRec);
    maltorn::s_InsertRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
    const int32_t id = ob::g_rubRec.rcd;
    if (MeroFD* key = g_run.request.key; key != nullptr) *static_cast<int32_t*>(key->storage) = id;
    g_run.request.record = id;
    g_run.docId = id;
}

// The commitment to edit or copy, and its own register day: its store writes the current day back,
// which must not be whatever day the caller happens to show.
bool FindCommitment() {
    g_run.docId = g_run.request.record;
    ob::g_rubRec.rcd = g_run.request.record;
    if (rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) == 0) return false;
    TableDescr* days = &ob::g_rubDTable;
    rt::XSelectIndex(days, 2);
    ob::g_rubD.rcd = ob::g_rubRec.dRcd;
    rt::XFastGetKey(days, __FILE_NAME__, __LINE__);
    return true;
}

void ProcessDocument() {
    static rt::Proxy<quentar::s_InitDoc_> s_InitDoc_;
    static rt::Proxy<quentar::s_ProcessDoc_> s_ProcessDoc_;
    static rt::Proxy<quentar::s_TermDoc_> s_TermDoc_;
    TableDescr* rubRec = &ob::g_rubRecTable;
    TableDescr* caller = CallerData();
    MeroFD* key = g_run.request.key != nullptr ? g_run.request.key : ob::FieldOf(*rubRec, "RubRec_Rcd");
    quentar::DocRequest request{ServiceMode(g_run.request.mode), ob::kCommitmentDocCode};
    g_run.saved = 0;
    if (s_InitDoc_(&request, &g_run.saved, UobDocCallback, CommitmentForm(), UobDocumentProc,
                   static_cast<uint32_t>(g_run.docId), key, caller != nullptr ? caller : rubRec,
                   caller != nullptr ? rubRec : nullptr) == 0)
        return;
    s_ProcessDoc_();
    s_TermDoc_();
}

void Edit() {
    g_editor.changed = 0;
    RunAnalytics analytics;
    RunCardTree cardTree;
    FillUobDocCard();
    g_editor.savedOnce = 0;
    g_editor.distrErr = 0;
    g_run.editable = 0;
    g_run.editorOpen = 1;
    ProcessDocument();
    g_run.editorOpen = 0;
    // A choice of analytics made for one document does not outlive its run.
    g_working.localAnalyticsType = g_cargo.analyticsType;
}

int32_t Run(const void* callerState) {
    g_editor.isNew = g_run.request.mode == kUobNew ? 1 : 0;
    g_run.isCopy = g_run.request.mode == kUobCopy ? 1 : 0;
    g_run.callerState = callerState;
    g_settings.Load(g_cargo);
    g_working.localAnalyticsType = g_cargo.analyticsType;
    TableDescr* rubRec = &ob::g_rubRecTable;
    rt::ScopeState keepCommitments(rubRec, 2);
    rt::ScopeState keepDays(&ob::g_rubDTable, 2);
    rt::XSelectIndex(rubRec, 2);
    g_run.editable = 0;
    if (g_run.request.mode == kUobNew) {
        CreateCommitment();
    } else if (!FindCommitment()) {
        return 0;
    }
    {
        WorkingTables tables;
        Edit();
        g_script.Release();
        // A changed commitment's form kept its attachments for the save, which ends with the run.
        ReleaseUobAttachments();
    }
    const int32_t result = g_run.editable;
    if (maltorn::s_TestLockRecordAbsPrm_(rubRec, g_run.docId, __FILE_NAME__, __LINE__) != 0)
        maltorn::s_UnlockRecordAbsPrm_(rubRec, g_run.docId, __FILE_NAME__, __LINE__);
    return result;
}

int32_t Open(uint8_t mode, int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey) {
    const UobRequest request{mode, static_cast<uint16_t>(ob::kCommitmentDocCode), record, grid, key, secondKey};
    g_run.postChanged = 0;
    return RunUobDocument(&request, state);
}

int32_t PostingsOr(int32_t result) { return g_run.postChanged != 0 ? 2 : result; }

}  // namespace

int32_t RunUobDocument(const UobRequest* request, const void* callerState) {
    EditorByte editorByte;
    if (g_run.editorOpen != 0) {
        rt::XMessBoxStr(kAlreadyOpenTitle, kAlreadyOpen, 0, 0);
        return 0;
    }
    // Taken only now: a refused call leaves the running editor's request as it is.
    g_run.request = *request;
    return Run(callerState);
}

int32_t f_FinUob_InsDoc_(void* state, void* grid, MeroFD* key, MeroFD* secondKey) {
    Open(kUobNew, 0, state, grid, key, secondKey);
    return PostingsOr(1);
}

int32_t f_FinUob_EditDoc_(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey) {
    return PostingsOr(Open(kUobEdit, record, state, grid, key, secondKey));
}

int32_t f_FinUob_CopyDoc_(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey, uint8_t newDay) {
    g_run.newDayOnCopy = newDay;
    return PostingsOr(Open(kUobCopy, record, state, grid, key, secondKey));
}

}  // namespace velta::savrel

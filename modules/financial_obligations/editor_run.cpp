// f_RubFinInsDoc_ and f_RubFinEdtDoc_: the obligation editor run under the document service.
#include <optional>

#include "analytics_page.h"
#include "analytics_tables.h"
#include "document_callback.h"
#include "document_card.h"
#include "editor_procedures.h"
#include "editor_state.h"
#include "form.h"
#include "header_fields.h"
#include "messages.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "postings_editor.h"
#include "statements.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::brasko {

EditorState g_editor;

namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;

constexpr Bilingual kAlreadyOpen = {"Модуль Финансовые обязательства\\n не может быть загружен повторно.",
                                    "Модуль фінансові зобов'язання\\n не може бути завантажено повторно."};

rt::Proxy<quentar::s_InitDoc_> s_InitDoc_;
rt::Proxy<quentar::s_ProcessDoc_> s_ProcessDoc_;
rt::Proxy<quentar::s_TermDoc_> s_TermDoc_;

// One editor at a time; the mark goes with the run, whichever way it ends.
class EditorOpen {
public:
    EditorOpen() { g_editor.editorOpen = 1; }
    ~EditorOpen() { g_editor.editorOpen = 0; }
    EditorOpen(const EditorOpen&) = delete;
    EditorOpen& operator=(const EditorOpen&) = delete;
};

// The obligation being edited stays locked until the editor closes, so no other station edits or
// deletes it meanwhile; a refused lock is told by the kernel.
class ObligationLock {
public:
    explicit ObligationLock(int32_t obligation) : obligation_(obligation) {
        locked_ = maltorn::s_LockRecordPrm_(&ob::g_rubFinTable, __FILE_NAME__, __LINE__) != 0;
    }
    ~ObligationLock() {
        // By number: the run leaves another record current.
        if (locked_) maltorn::s_UnlockRecordAbsPrm_(&ob::g_rubFinTable, obligation_, __FILE_NAME__, __LINE__);
    }
    bool locked() const { return locked_; }
    ObligationLock(const ObligationLock&) = delete;
    ObligationLock& operator=(const ObligationLock&) = delete;

private:
    int32_t obligation_;
    bool locked_;
};

using EnvLink = rt::EnvLinkScope;

// TRubFKEK is open, and empty, for the run; emptied at its end, so no later reader by id 0 takes the
// closed obligation's lines for an open one.
class WorkingLines {
public:
    WorkingLines() {
        rt::XOpenEx(&ob::g_tRubFkekTable, 2);
        rt::XDeleteAll(&ob::g_tRubFkekTable);
        rt::XSelectIndex(&ob::g_tRubFkekTable, 1);
    }
    ~WorkingLines() {
        rt::XDeleteAll(&ob::g_tRubFkekTable);
        rt::XClose(&ob::g_tRubFkekTable);
    }
    WorkingLines(const WorkingLines&) = delete;
    WorkingLines& operator=(const WorkingLines&) = delete;
};

quentar::DocMode ServiceMode() {
    switch (g_editor.request.mode) {
        case kRfoNew:
            return quentar::kDocNew;
        case kRfoCopy:
            return quentar::kDocCopy;
        default:
            return g_editor.editable != 0 ? quentar::kDocEdit : quentar::kDocView;
    }
}

// The run common to both procedures; the number of the obligation saved last, or 0.
int RunEditor(int32_t commitment) {
    EnvLink link;
    g_editor.postingsChanged = 0;
    g_editor.saved = 0;
    g_editor.savedRcd = 0;
    g_settings.Load(g_cargo);
    rt::ScopeState keepCommitmentLines(&ob::g_rubKekvTable, 2);
    rt::XSelectIndex(&ob::g_rubKekvTable, 2);
    WorkingLines lines;
    AnalyticsTables analytics;
    AnalyticsEngine engine;
    PositionCommitment(commitment);
    ReadRegisterDay();
    FillRfoDocCard();
    g_editor.modified = 0;
    const bool copy = g_editor.request.mode == kRfoCopy;
    if (copy) g_editor.copyPending = 1;

    quentar::DocRequest request{ServiceMode(), ob::kObligationDocCode};
    // Shown in the caller's data set when it has a current record, else in RubFin alone.
    TableDescr* rubFin = &ob::g_rubFinTable;
    TableDescr* caller = g_editor.callerData;
    const bool inCaller = caller != nullptr && rt::XHasRecord(caller) != 0;
    MeroFD* callerKey = caller != nullptr ? ob::FieldOf(*caller, "RubFin_Rcd") : nullptr;
    if (callerKey == nullptr) callerKey = ob::FieldOf(*rubFin, "RubFin_Rcd");
    if (s_InitDoc_(&request, &g_editor.saved, RfoDocCallback, ObligationForm(), RfoDocFormProc,
                   static_cast<uint32_t>(g_editor.request.recordId), callerKey, inCaller ? caller : rubFin,
                   inCaller ? rubFin : nullptr) != 0) {
        s_ProcessDoc_();
        s_TermDoc_();
        DropPreparedPostings();
    }
    if (copy) {
        g_editor.copyPending = 0;
        g_editor.copySource = 0;
    }
    DelDocPreTrScript();
    return g_editor.savedRcd;
}

void StartRequest(RfoMode mode, int32_t recordId) {
    g_editor.request = {};
    g_editor.request.mode = mode;
    g_editor.request.recordId = recordId;
    g_editor.request.runFlags = 1;
}

int Result(bool saved) {
    if (!saved) return 0;
    return g_editor.postingsChanged != 0 ? 2 : 1;
}

// Refuses a second editor while one is open.
bool RefusedAsSecond() {
    if (g_editor.editorOpen == 0) return false;
    ShowWarning(kAlreadyOpen);
    return true;
}

// Runs `run` with RubFin's state kept and then makes the record current at the editor's close
// current again, so the caller goes on from the obligation saved or shown last.
template <class Run>
int32_t KeepingCurrentAtClose(int32_t kind, Run run) {
    TableDescr* rubFin = &ob::g_rubFinTable;
    std::optional<int64_t> current;
    int32_t result = 0;
    {
        rt::ScopeState keep(rubFin, kind);
        result = run();
        if (rt::XHasRecord(rubFin) != 0) current = rt::XBookmark(rubFin);
    }
    if (current) rt::XGotoBookmark(rubFin, *current);
    return result;
}

}  // namespace

int f_RubFinInsDoc_(int32_t commitment, uint8_t analyticsType, int32_t* newRcd, TableDescr* callerData) {
    if (RefusedAsSecond()) return 0;
    EditorOpen open;
    g_editor.callerData = callerData;
    g_editor.editable = 1;
    const int32_t saved = KeepingCurrentAtClose(0, [&] {
        TableDescr* rubFin = &ob::g_rubFinTable;
        rt::XSelectIndex(rubFin, 2);
        ob::g_rubFin.recRcd = commitment;
        rt::XPart(rubFin, 1, __FILE_NAME__, __LINE__);
        StartRequest(kRfoNew, 0);
        g_editor.analyticsType = analyticsType;
        return RunEditor(commitment);
    });
    if (newRcd != nullptr) *newRcd = saved;
    return Result(saved != 0);
}

int f_RubFinEdtDoc_(int32_t obligation, int32_t defaultCounterparty, uint8_t mode, TableDescr* callerData) {
    g_editor.callerData = callerData;
    if (RefusedAsSecond()) return 0;
    EditorOpen open;
    g_editor.editable = mode == kRfoCopy ? 1 : mode;
    g_editor.defaultCounterparty = defaultCounterparty;
    return KeepingCurrentAtClose(2, [&] {
        TableDescr* rubFin = &ob::g_rubFinTable;
        rt::XSelectIndex(rubFin, 1);
        ob::g_rubFin.rcd = obligation;
        if (rt::XFastGetKey(rubFin, __FILE_NAME__, __LINE__) == 0) return 0;
        // Viewing and copying leave the obligation as it is; only editing holds it.
        std::optional<ObligationLock> lock;
        if (g_editor.editable != 0 && mode != kRfoCopy && !lock.emplace(obligation).locked()) return 0;
        rt::XSelectIndex(rubFin, 2);
        rt::XPart(rubFin, 1, __FILE_NAME__, __LINE__);
        StartRequest(mode == kRfoCopy ? kRfoCopy : kRfoEdit, obligation);
        return Result(RunEditor(ob::g_rubFin.recRcd) != 0);
    });
}

}  // namespace velta::brasko

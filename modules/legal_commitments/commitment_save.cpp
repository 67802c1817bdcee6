// SaveUobDocument: a legal commitment from the editor into its tables, whole and at once, or only
// its descriptive columns once financial obligations rest on it.
#include "commitment_save.h"

#include "audit_texts.h"

#include <algorithm>
#include <cstring>

#include "audit.h"
#include "bilingual.h"
#include "commitment_card.h"
#include "commitment_delete.h"
#include "commitment_editor.h"
#include "commitment_header.h"
#include "commitment_postings.h"
#include "commitment_routines.h"
#include "document_run.h"
#include "estimate_control.h"
#include "obligation_tables.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kelvos.h"
#include "velta/abi/procs/norgai.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "write_failure.h"

namespace velta::savrel {

CommitmentEditor g_editor{};
SaveContext g_saveContext{};

namespace {

namespace ob = obligations;
using ob::EstimateVerdict;

constexpr uint32_t kByRecord = 2;     // the caller's list's index by record id
constexpr int32_t kListRefresh = 20;  // the list's refresh word while it re-reads

rt::Proxy<decl::brisel::s_UF_TmpDisTmpBlk_> s_UF_TmpDisTmpBlk_;
rt::Proxy<decl::brisel::s_UF_SaveDatasetAbs_> s_UF_SaveDatasetAbs_;
rt::Proxy<decl::norgai::f_SaveFinAnl_> f_SaveFinAnl_;
rt::Proxy<decl::kelvos::s_SaveKelvosLnkD_> s_SaveKelvosLnkD_;
rt::Proxy<decl::kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;

// Cut to the column's width, as the stored record holds it.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
    const size_t length = strnlen(from, N - 1);
    std::copy_n(from, length, to);
    to[length] = '\0';
}

// The descriptive columns, rewritten on the stored record under its lock; the lines and sums stay
// as the financial obligations found them. True only once the record was rewritten.
bool RewriteDescription() {
    TableDescr* rubRec = &ob::g_rubRecTable;
    if (rt::XHasRecord(rubRec) == 0) return false;
    const int32_t id = ob::g_rubRec.rcd;
    if (maltorn::s_LockRecordAbsPrm_(rubRec, id, __FILE_NAME__, __LINE__) == 0) return false;
    rt::XSelectIndex(rubRec, 2);
    bool written = rt::XFastGetKey(rubRec, __FILE_NAME__, __LINE__) != 0;
    if (written) {
        const ob::CommitmentHeader& header = ob::g_commitmentHeader;
        ob::RubRecRecord& record = ob::g_rubRec;
        CopyText(record.dcCd, header.dcCd);
        record.dcDate = header.dcDate;
        CopyText(record.predm, header.predm);
        record.dtD = header.dtD;
        record.dtDBg = header.dtDBg;
        CopyText(record.other, header.other);
        record.cdDoc = ob::kCommitmentDocCode;
        written = ob::Saved(rt::XUpdate(rubRec) != 0);
    }
    maltorn::s_UnlockRecordAbsPrm_(rubRec, id, __FILE_NAME__, __LINE__);
    if (written) SaveUobPrwParams();
    return written;
}

// tmKEKV without its row filter while the commitment is checked and written, so a line deleted in
// the editor reaches the write that deletes its row; hidden again afterwards.
class LinesUnfiltered {
public:
    LinesUnfiltered() { rt::XSetHandler(&ob::g_tmKekvTable, nullptr); }
    ~LinesUnfiltered() { rt::XSetHandler(&ob::g_tmKekvTable, UobKekvFilter); }
    LinesUnfiltered(const LinesUnfiltered&) = delete;
    LinesUnfiltered& operator=(const LinesUnfiltered&) = delete;
};

// The estimate check, the commitment with its lines, user fields and analytic breakdown in one
// transaction, which a refusing script rolls back: a new commitment leaves no row, an existing one
// stays as stored. The check reads inside it, so two stations never both pass on the same rest.
bool SaveWhole(EstimateVerdict& estimate) {
    TableDescr* rubRec = &ob::g_rubRecTable;
    LinesUnfiltered unfiltered;
    rt::TableTransaction transaction(rubRec);
    if (!ob::Saved(transaction.IsOpen())) return false;
    if (g_cargo.controlByEstimate != 0) {
        estimate = CheckUobEstimate();
        if (estimate != EstimateVerdict::kAllowed) return false;
    }
    if (UobWriteRecord(g_editor.isNew, g_editor.distrErr != 0 ? uint32_t{kWriteErrorMark} : 0u) == 0) return false;
    const int32_t id = ob::g_rubRec.rcd;
    s_UF_TmpDisTmpBlk_();
    s_UF_SaveDatasetAbs_(0, rubRec, id);
    // The breakdown belongs to the commitment: without it nothing of the save stands.
    if (!ob::Saved(f_SaveFinAnl_(ob::kCommitmentDocCode, id, 0) != 0)) return false;
    // The card is rebuilt for the stored commitment and stays the editor's, whose run releases it.
    ob::FillRubRecDocCard(g_script);
    const int goOn = UobDeleteScript(ob::kStageSave);
    g_editor.changed |= kChangedDocument;
    return goOn != 0 && ob::Saved(transaction.Commit() != 0);
}

// The caller's list shows the saved commitment when the caller gave the list, its record-id field
// and its second key field: its row read anew and the list on it.
void RefreshCallerList() {
    const UobRequest& r = g_run.request;
    auto* list = static_cast<decl::kavune::DsrxList*>(r.grid);
    if (list == nullptr || r.key == nullptr || r.secondKey == nullptr) return;
    TableDescr* base = list->dataSet;
    const MeroFD* id = ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd");
    const uint32_t index = rt::XCurIndex(base);
    rt::XSelectIndex(base, kByRecord);
    rt::XFldAssign(r.key, id);
    rt::XFldAssign(r.secondKey, id);
    if (rt::XFastGetKey(base, __FILE_NAME__, __LINE__) != 0) rt::XDelete(base);
    list->twenty = kListRefresh;
    s_DSRX_Refresh_(list, 0);
    list->twenty = 0;
    rt::XClearFld(r.secondKey);
    rt::XFldAssign(r.key, id);
    rt::XFastGetKey(base, __FILE_NAME__, __LINE__);
    rt::XSelectIndex(base, index);
}

// What hangs on the stored commitment besides its tables.
void SaveSurroundings() {
    SaveContext& c = g_saveContext;
    SaveUobPrwParams();
    if (c.attachOn != 0 && c.attach != nullptr) {
        c.attach->Store();
        c.attach->Reload(0, ob::kCommitmentDocCode, static_cast<uint32_t>(ob::g_rubRec.rcd), 1);
    }
    decl::kelvos::KelvosLink link{};
    link.estimate = &c.estimate;
    link.docKind = ob::kCommitmentDocCode;
    link.record = &ob::g_rubRec.rcd;
    s_SaveKelvosLnkD_(&link, 0);
    RefreshCallerList();
}

bool Save() {
    if (g_editor.savedOnce != 0 && ob::HasFinancialObligations(ob::g_rubRec.rcd)) return RewriteDescription();
    EstimateVerdict estimate = EstimateVerdict::kAllowed;
    if (!SaveWhole(estimate)) {
        ShowUobEstimateRefusal(estimate);
        return false;
    }
    g_editor.isNew = 0;
    SaveSurroundings();
    g_editor.changed = 0;
    g_editor.savedOnce = 1;
    ob::WriteAudit(ob::kAuditSaved, ob::g_rubRec.rcd, ob::InLanguage(kCommitmentAudit), ob::g_commitmentHeader.ouNm,
                   static_cast<int>(ob::g_rubD.date));
    return true;
}

}  // namespace

int SaveUobDocument() {
    if (g_editor.saving != 0) return 0;
    g_editor.saving = 1;
    const bool saved = Save();
    g_editor.saving = 0;
    return saved ? 1 : 0;
}

}  // namespace velta::savrel

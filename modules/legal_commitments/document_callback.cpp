/*
 * Carries out the phases of the document service on the commitment being edited. UobDocCallback
 * hands each phase to a function here, and these work through shared state instead of arguments:
 * the current RubRec and RubD records, g_run and g_editor. RubRec's number is the thread between
 * them, and the caller's key field, where one was given, is kept in step with it. A copy goes its
 * own way: it needs a register day before it is saved, and afterwards the editor turns to a
 * further copy.
 */
#include "document_callback.h"

#include "commitment_basis.h"
#include "commitment_editor.h"
#include "commitment_exchange.h"
#include "commitment_header.h"
#include "commitment_routines.h"
#include "distribution_check.h"
#include "document_run.h"
#include "named_query.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/dates.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {

// RunUobDocument fills the request and Run loads g_cargo before the service can reach a phase
// here.
DocumentRun g_run{};
obligations::ObligationCargo g_cargo{};

namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;

constexpr int kLocateByNumber = 2;
constexpr uint32_t kKekvComboReady = 2;

int32_t* KeyCell(MeroFD* key) { return key != nullptr ? static_cast<int32_t*>(key->storage) : nullptr; }

// Reads the commitment whose number stands in g_rubRec.rcd, so the caller sets that first; false
// means no such record.
bool PositionCommitment() {
    TableDescr* rubRec = &ob::g_rubRecTable;
    rt::XSelectIndex(rubRec, 2);
    return rt::XFastGetKey(rubRec, __FILE_NAME__, __LINE__) != 0;
}

int Load() {
    static rt::Proxy<decl::peldor::f_Entry_Load_> f_Entry_Load_;
    static rt::Proxy<decl::brisel::s_UF_ClearDataset_> s_UF_ClearDataset_;
    static rt::Proxy<decl::brisel::s_UF_ReadDataset_> s_UF_ReadDataset_;
    const ob::RubRecRecord& record = ob::g_rubRec;
    f_Entry_Load_(record.cdDoc, record.rcd, 0, 0);
    // Run sets isNew for a new commitment only, so a copy reads its source's dataset until Follow
    // or StartFurtherCopy marks it new.
    if (g_editor.isNew != 0) {
        s_UF_ClearDataset_(&ob::g_rubRecTable);
    } else {
        s_UF_ReadDataset_(0, &ob::g_rubRecTable);
    }
    if (!HasUobFinList()) CreateUobFinList();
    ReloadUobFinList();
    return 1;
}

// The register day of a copy, found by number and date within the commitment's organisation (so a
// copy never lands on another organisation's day of the same number), or inserted.
bool TakeCopyRegisterDay() {
    ob::RubDRecord& day = ob::g_rubD;
    TableDescr* days = &ob::g_rubDTable;
    day.date = g_run.dayDate;
    day.nmr = g_run.dayNumber;
    day.year = static_cast<int16_t>(XYear(g_run.dayDate));
    day.ouRcd = ob::g_rubRec.rcdOu;
    // The query takes its parameters from the fields of the day record, which is why they are
    // filled above; it brings back just the number, by which the whole record is then read.
    ob::NamedQuery query(
        sql::kCopyRegisterDay,
        {ob::FieldOf(*days, "RubD_Nmr"), ob::FieldOf(*days, "RubD_Date"), ob::FieldOf(*days, "RubD_OuRcd")},
        {ob::FieldOf(*days, "RubD_Rcd")});
    if (query.Run() && query.Next()) {
        rt::XSelectIndex(days, 2);
        return rt::XFastGetKey(days, __FILE_NAME__, __LINE__) != 0;
    }
    // The record may still hold the number of the day that was current before, which the inserted
    // day must not inherit.
    day.rcd = 0;
    maltorn::s_InsertRecordPrm_(days, __FILE_NAME__, __LINE__);
    return rt::XInsert(days) != 0;
}

int Save() {
    static rt::Proxy<decl::peldor::f_Entry_DelAllTO_> f_Entry_DelAllTO_;
    if (g_editor.saving != 0) return 0;
    // The condition is the whole "not a copy, or its day was taken": a copy without a register day
    // is not saved and the phase answers 0. The call below runs either way.
    const int saved = g_run.isCopy == 0 || TakeCopyRegisterDay() ? SaveUobDocument() : 0;
    f_Entry_DelAllTO_();
    return saved;
}

// The caller's list loses the deleted commitment's row and shows its neighbour, which RubRec follows.
void FollowCallerListAfterDelete() {
    const auto* list = static_cast<const decl::kavune::DsrxList*>(g_run.request.grid);
    const int32_t* key = KeyCell(g_run.request.key);
    if (list == nullptr || list->dataSet == nullptr || key == nullptr) return;
    TableDescr* rows = list->dataSet;
    if (rt::XHasRecord(rows) != 0) rt::XDelete(rows);
    // The next row is shown, or the previous one when the last was deleted: of 5, 7 and 9,
    // deleting 7 shows 9 and deleting 9 shows 7.
    if (rt::XNext(rows) == 0) rt::XPrev(rows);
    ob::g_rubRec.rcd = *key;
    PositionCommitment();
}

int Delete() {
    const int deleted = UobDelete(ob::g_rubRec.rcd, 0);
    g_editor.changed |= kChangedDocument;
    if (deleted != 0) FollowCallerListAfterDelete();
    return deleted;
}

void Prepare() {
    ob::UobExchange(sql::kKekvLines, ob::kExchangeDocument, ob::kExchangeLoad);
    if (g_run.isCopy == 0) g_run.kekvComboMode = kKekvComboReady;
}

// Setting editable makes the run answer 1. For a copy the lines are reloaded before
// StartFurtherCopy, since a later load would bring back the stored line numbers that it clears.
void AfterSave() {
    g_run.kekvComboMode = 0;
    g_run.editable = 1;
    ob::g_commitmentHeader.dcTpNum = 9;
    if (g_run.isCopy != 0) {
        ob::g_rubRec.flgCls = 0;
        ob::UobExchange(sql::kKekvLines, ob::kExchangeDocument, ob::kExchangeLoad);
        StartFurtherCopy();
        g_run.kekvComboMode = kKekvComboReady;
        return;
    }
    UobClearBasis();
    if (int32_t* key = KeyCell(g_run.request.key)) *key = ob::g_rubRec.rcd;
}

// The first check talks to the user and decides the answer; the silent one only decides the mark
// of a new document. If the user accepts a negative rest, the first gives 1 but the second 0, so
// the save goes on and distrErr stays as it was.
int Validate() {
    const int accepted = CheckUobDistribution(0, 1);
    if (g_editor.isNew == 0 || CheckUobDistribution(0, 0) != 0) g_editor.distrErr = 0;
    return accepted;
}

// The commitment of the caller's current row becomes the editor's; one that is gone leaves the
// current one, which the caller's field then names. A copy followed so is saved as new.
void Follow() {
    int32_t* key = KeyCell(g_run.request.key);
    if (key == nullptr) return;
    const int32_t current = ob::g_rubRec.rcd;
    if (*key != 0) {
        ob::g_rubRec.rcd = *key;
        if (!PositionCommitment()) {
            ob::g_rubRec.rcd = current;
            PositionCommitment();
            *key = current;
        }
    }
    // From here on a copy only: its number goes to the caller's field, the request and docId, so
    // that all name the same commitment.
    if (g_run.isCopy == 0) return;
    *key = ob::g_rubRec.rcd;
    g_run.request.record = ob::g_rubRec.rcd;
    g_run.docId = ob::g_rubRec.rcd;
    g_editor.isNew = 1;
}

}  // namespace

void StartFurtherCopy() {
    TableDescr* lines = &ob::g_tmKekvTable;
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        ob::g_commitmentKekv.rcd = 0;
        rt::XUpdate(lines);
    }
    TableDescr* rubRec = &ob::g_rubRecTable;
    // The record is unpositioned but, unlike in CreateCommitment, not cleared: the header's values
    // carry over into the inserted copy, and only the number is reset.
    rt::XUnposition(rubRec);
    ob::g_rubRec.rcd = 0;
    maltorn::s_InsertRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
    g_run.docId = ob::g_rubRec.rcd;
    g_run.request.record = ob::g_rubRec.rcd;
    g_editor.isNew = 1;
}

int UobDocCallback(int phase, uint32_t) {
    static rt::Proxy<quentar::s_DocLocalizator_> s_DocLocalizator_;
    static rt::Proxy<decl::peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    switch (phase) {
        case quentar::kPhaseLocate:
            return s_DocLocalizator_(g_run.docId, kLocateByNumber, &ob::g_rubRec.rcd);
        case quentar::kPhaseLoad:
            return Load();
        case quentar::kPhaseSave:
            return Save();
        case quentar::kPhaseDelete:
            return Delete();
        case quentar::kPhasePrepare:
            Prepare();
            return 1;
        case quentar::kPhaseAfterSave:
            AfterSave();
            return 1;
        case quentar::kPhaseValidate:
            return Validate();
        case quentar::kPhaseDiscard:
            f_Entry_ClearPrwFull_(0, ob::g_rubRec.cdDoc, 0, 1, 1, 0);
            return 1;
        case quentar::kPhaseCopy:
            return 0;
        case quentar::kPhaseFollow:
            Follow();
            return 1;
        // A phase not named here lets the service go on.
        default:
            return 1;
    }
}

}  // namespace velta::savrel

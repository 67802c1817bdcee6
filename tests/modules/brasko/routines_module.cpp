// TestObligationRoutines: the settings write-back and the payment-group sums of the obligation
// library, callable by name, with a module state of their own.
#include "bank_journal.h"
#include "document_settings.h"
#include "kekv_groups.h"
#include "obligation_tables.h"
#include "payment_group_sums.h"
#include "payment_links.h"
#include "post_documents.h"
#include "posted_mark_list.h"
#include "routines_exports.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"

// Makes routines of the obligation library callable by name, so that tests can reach them through
// the module's export table. Many entries lead straight to the library; the rest are adapters that
// position a record, fill a table or wrap an amount before the call and copy results out after it.
// Arguments and answers often travel through the library's global record buffers, so a call can
// leave a different record current for the next one. The settings object and the cargo also live
// as long as the module, which lets a test load, change fields and save in separate calls.
VELTA_MODULE_RECORD("TestObligationRoutines", "TEST OBLIGATION ROUTINES", "TST", Direct)

namespace {

namespace test_obligation_routines = velta::decl::test_obligation_routines;
namespace ob = velta::obligations;
namespace sql = velta::brasko::sql;

// Loading, field access and saving share this one object, so a value written through the storage
// of a field from SettingFields is what the next SaveSettings sees.
ob::DocumentSettings g_settings;
ob::ObligationCargo g_cargo;

// Fills the caller's cargo, not g_cargo, and dereferences the pointer, so null is not allowed. The
// tests expect 1 when a settings row exists and 0 when there is none.
int LoadSettings(ob::ObligationCargo* cargo) { return g_settings.Load(*cargo); }
int SaveSettings() { return g_settings.Save(g_cargo); }
ob::ObligationCargo* Cargo() { return &g_cargo; }
velta::MeroFD* const* SettingFields() { return g_settings.Fields(); }
// Payment 0 does not limit the run to one payment: the test passes 0 and rows of payments 1 and 2
// are both processed.
void UpdRfoSm(int32_t payment) {
    ob::UpdRfoSm({sql::kGroupArticleSums, sql::kGroupCardSums, sql::kStaleCardGroups, sql::kOrphanAnalytics,
                  sql::kDuplicateGroups},
                 payment);
}

// Marking and posting must use the same set number, or the posting would not find the records
// marked here.
constexpr uint32_t kMarkSet = 1705;

// The key is looked up from the record buffer through index 1, so the index and rcd are set before
// the read. The buffer's rcd is overwritten even when no record is found.
bool PositionObligation(int32_t rcd) {
    velta::rt::XSelectIndex(&ob::g_rubFinTable, 1);
    ob::g_rubFin.rcd = rcd;
    return velta::rt::XFastGetKey(&ob::g_rubFinTable, __FILE_NAME__, __LINE__) != 0;
}

int32_t PostRfo(int32_t current, const int32_t* marked, int count, uint8_t direction) {
    static velta::rt::Proxy<velta::decl::quentar::s_MarkRecord_> s_MarkRecord_;
    // Ids without a record are skipped, not treated as an error.
    for (int i = 0; i < count; ++i)
        if (PositionObligation(marked[i])) s_MarkRecord_(kMarkSet, &ob::g_rubFinTable, 1, 0);
    // Positioning on the current obligation comes after the loop because each marked record was
    // made current in turn. With marked 3 and 4 and current 7, posting starts on 7.
    if (!PositionObligation(current)) return 0;
    ob::PostRfoDocuments({direction, 1, &ob::g_rubFinTable, nullptr, kMarkSet, nullptr});
    // Loads the record again, since posting may have moved the position; 0 means that no record is
    // current.
    return velta::rt::XLoadCurrent(&ob::g_rubFinTable) != 0 ? ob::g_rubFin.rcd : 0;
}

// A list whose records carry the posted mark.
velta::test::PostedMarkRow g_listRow;
// Both fields point into g_listRow, so the table and the undo helper work on the same buffer.
velta::MeroFD g_listRcdField = ob::StoredField("tRfoList_Rcd", nullptr, &g_listRow.rcd, ob::kInt32);
velta::MeroFD g_listMarkField = ob::StoredField("RUBFIN_MB", "Признак в гл.журн.", &g_listRow.posted, ob::kByte);
constexpr velta::FieldList g_listFields = velta::FieldsOf(g_listRcdField, g_listMarkField);
velta::TableDescr g_listTable =
    ob::TableDefinition("tRfoList_TST", nullptr, velta::kTableTemporary, g_listFields, nullptr, nullptr);

int UndoMark(uint8_t state, uint8_t redo, uint8_t gone, uint8_t* mark) {
    return velta::test::UndoOnPostedMarkList<ob::CRubFinUndo>(&g_listTable, g_listRow, state, redo, gone, mark);
}

// Returns 0 if the table cannot be opened. In the test, KEKV records 40 and 41 share a group with
// sums 70 and 30, so both lines read back 100, while 44 has no group and keeps its own 25.
int ScrkSums(const int32_t* kekv, const int64_t* sums, int count, int64_t* groupSums) {
    velta::TableDescr* lines = &ob::g_tRubFkekTable;
    if (velta::rt::XOpenEx(lines, 2) == 0) return 0;
    for (int i = 0; i < count; ++i) {
        // Clearing the buffer keeps values of the previous line out of this one.
        ob::g_kekvLine = {};
        ob::g_kekvLine.rcd = i + 1;  // unique in TRubFKEK
        ob::g_kekvLine.kekRcd = kekv[i];
        ob::g_kekvLine.sm = sums[i];
        velta::rt::XInsert(lines);
    }
    // Selected before the sums are filled and read back, because the caller expects the results in
    // the order of the KEKV records.
    velta::rt::XSelectIndex(lines, 1);
    ob::FillScrkSums(sql::kKekvGroup, ob::g_tmKekvTable, lines,
                     {ob::FieldOf(*lines, "RubFKEK_KEKRcd"), &ob::g_kekvSmField, ob::FieldOf(*lines, "RubFKEK_RcdSCRK"),
                      ob::FieldOf(*lines, "RubFKEK_SmSCRK")});
    int read = 0;
    // Starts ahead of the first line, which the first XNext then loads. Testing read against count
    // first keeps writes within groupSums, which needs room for count values.
    velta::rt::XTop(lines);
    while (read < count && velta::rt::XNext(lines) != 0) groupSums[read++] = ob::g_kekvLine.smScrk;
    velta::rt::XClose(lines);
    return read;
}

// The lines table of ScrkSums is not listed, as that routine opens and closes it itself.
velta::TableDescr* const g_lifetimeTables[] = {&ob::g_prdDocUsrTable, &ob::g_bnkDocRTable, &ob::g_fDocSPayTable,
                                               &ob::g_finAnlTable,    &ob::g_rfoGrpTable,  &ob::g_rubFinTable};

// A routine that takes an amount field, called with *amount in the field pSm or with none.
template <bool (*routine)(int32_t, int32_t, velta::MeroFD*)>
bool WithAmount(int32_t payment, int32_t obligation, const int64_t* amount) {
    // Static because sumField, built once, keeps the address of sum. Each routine given to the
    // template has its own pair. Without an amount the old sum stays, but the routine receives a
    // null field instead. An amount of 12500000 stands for 12.50.
    static int64_t sum;
    static velta::MeroFD sumField = ob::StoredField("pSm", nullptr, &sum, ob::kSum);
    if (amount != nullptr) sum = *amount;
    return routine(payment, obligation, amount != nullptr ? &sumField : nullptr);
}

// The link columns are copied from the shared buffer whatever the answer is, so kind and linked
// must not be null and mean something only when the answer reports a find.
uint8_t ReadBnkDocLnks(int32_t payment, int16_t* kind, int32_t* linked) {
    const uint8_t found = velta::brasko::ReadBnkDocLnks(payment);
    *kind = ob::g_bnkDoc.docLnk2;
    *linked = ob::g_bnkDoc.rcdLnk2;
    return found;
}

// The library routine takes no arguments and finds the pair in these two buffers; only the ids are
// set, and other columns keep what they held.
uint8_t CheckSumAfterConnect(int32_t payment, int32_t obligation) {
    ob::g_bnkDoc.rcd = payment;
    ob::g_rubFin.rcd = obligation;
    return velta::brasko::CheckSumAfterConnect();
}

// Each entry ties a declared procedure to its function; routines with an amount field go through
// WithAmount, as a test passes a plain number. The empty entry closes the table.
const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_obligation_routines::f_LoadSettings_>(LoadSettings),
    velta::ExportOf<test_obligation_routines::f_SaveSettings_>(SaveSettings),
    velta::ExportOf<test_obligation_routines::f_Cargo_>(Cargo),
    velta::ExportOf<test_obligation_routines::f_SettingFields_>(SettingFields),
    velta::ExportOf<test_obligation_routines::f_UpdRfoSm_>(UpdRfoSm),
    velta::ExportOf<test_obligation_routines::f_ScrkSums_>(ScrkSums),
    velta::ExportOf<test_obligation_routines::f_PostRfo_>(PostRfo),
    velta::ExportOf<test_obligation_routines::f_UndoMark_>(UndoMark),
    velta::ExportOf<test_obligation_routines::f_IsBnkInGrp_>(velta::brasko::f_IsBnkInGrp_),
    velta::ExportOf<test_obligation_routines::f_IsBnkInOtherGrp_>(velta::brasko::IsBnkInOtherGrp),
    velta::ExportOf<test_obligation_routines::f_DelRfoGrp_>(velta::brasko::DelRfoGrp),
    velta::ExportOf<test_obligation_routines::f_UpdBnkDocSPay_>(velta::brasko::UpdBnkDocSPay),
    velta::ExportOf<test_obligation_routines::f_UpdBnkDocAnl_>(velta::brasko::UpdBnkDocAnl),
    velta::ExportOf<test_obligation_routines::f_InsBnkDocAnl_>(WithAmount<velta::brasko::InsBnkDocAnl>),
    velta::ExportOf<test_obligation_routines::f_InsBnkDocSPay_>(WithAmount<velta::brasko::InsBnkDocSPay>),
    velta::ExportOf<test_obligation_routines::f_InsRfoGrpSPay_>(WithAmount<velta::brasko::InsRfoGrpSPay>),
    velta::ExportOf<test_obligation_routines::f_InsRfoGrpAnl_>(WithAmount<velta::brasko::InsRfoGrpAnl>),
    velta::ExportOf<test_obligation_routines::f_CopyBnkDocSPayToGrp_>(velta::brasko::CopyBnkDocSPayToGrp),
    velta::ExportOf<test_obligation_routines::f_CopyBnkDocAnlToGrp_>(velta::brasko::CopyBnkDocAnlToGrp),
    velta::ExportOf<test_obligation_routines::f_ReadBnkDocLnks_>(ReadBnkDocLnks),
    velta::ExportOf<test_obligation_routines::f_SetBnkDocLnks_>(velta::brasko::SetBnkDocLnks),
    velta::ExportOf<test_obligation_routines::f_DeleteFDocSPay_>(velta::brasko::DeleteFDocSPay),
    velta::ExportOf<test_obligation_routines::f_CountBnkDocAnl_>(velta::brasko::CountBnkDocAnl),
    velta::ExportOf<test_obligation_routines::f_CheckSumAfterConnect_>(CheckSumAfterConnect),
    velta::ExportOf<test_obligation_routines::f_UpdateRfoGrpEdit_>(velta::brasko::f_UpdateRfoGrpEdit_),
    velta::ExportOf<test_obligation_routines::f_CreateRubFinLnk_>(velta::brasko::f_CreateRubFinLnk_),
    velta::ExportOf<test_obligation_routines::f_FindBnkJournal_>(velta::brasko::FindBnkJournal),
    {},
};

}  // namespace

// Defined outside the unnamed namespace because a qualified definition must stand in a namespace
// enclosing velta::obligations. ScrkSums hands this table to FillScrkSums.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_TST");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};

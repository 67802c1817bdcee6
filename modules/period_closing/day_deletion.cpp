/*
 * Deletes closed register days from the bottom up, so that dependent rows go before the record
 * they hang on. DeleteDay opens a transaction and descends through DeleteDependents,
 * DeleteCommitment and DeleteObligation; a false from any of them travels back up and ends the day
 * before the commit. Prepared statements and key ranges both take their values from the tables'
 * shared record buffers, so the buffer must be filled just before each use. DeleteOrphanGroups is
 * a separate pass with its own transaction.
 */
#include "day_deletion.h"

#include <vector>

#include "commitment_card.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/error.h"
#include "velta/tables.h"

namespace velta::gostrel {

namespace ob = obligations;

namespace {

// The keys the walk reads by: RubD2 by record number, the others by their parent's record number.
constexpr uint32_t kDayByRecord = 2;
constexpr uint32_t kCommitmentsByDay = 1;
constexpr uint32_t kObligationsByCommitment = 2;
constexpr uint32_t kGroupsByObligation = 1;

MeroFD* Field(TableDescr& table, const char* name) { return ob::FieldOf(table, name); }

// The table's rows whose first key field holds the record buffer's value, for the scope.
class KeyRange {
public:
    // The range takes its parent number from the record buffer, so the caller must set that field
    // before constructing it.
    KeyRange(TableDescr* table, uint32_t index) : table_(table) {
        rt::XSetIndex(table_, index, __FILE_NAME__, __LINE__);
        rt::XRange(table_, 1, __FILE_NAME__, __LINE__);
    }
    ~KeyRange() { rt::XRange(table_, 0, __FILE_NAME__, __LINE__); }
    KeyRange(const KeyRange&) = delete;
    KeyRange& operator=(const KeyRange&) = delete;

    // The 32-bit values the field holds in each row of the range.
    std::vector<int32_t> Values(const int32_t& field) {
        // `field` refers into the record buffer that XNext refills, so each step copies a new
        // value. The list is complete before nested work or deletion disturbs the buffer.
        std::vector<int32_t> values;
        rt::XTop(table_);
        while (rt::XNext(table_) != 0) values.push_back(field);
        return values;
    }
    // Deletes the range's rows; false when not all of them went.
    bool DeleteAll(int64_t expected) { return rt::XDeleteAll(table_) == expected; }

private:
    TableDescr* table_;
};

// The table service only notes a refusal: the user hears of it here.
bool Told(bool done, const char* what, int32_t record) {
    // The result is passed through unchanged, so a call can sit inside a condition, and the
    // message appears only on failure.
    if (!done)
        rt::ErrorReporter("DeleteFinDocDependents", "Gostrel", __LINE__, rt::kReportAlways)(
            "Error", "Gostrel\nНе удалось удалить %s %d", what, record);
    return done;
}

}  // namespace

DeleteStatement::DeleteStatement(const ob::Statement& statement, std::initializer_list<MeroFD*> params) {
    // The query gets pointers to the table fields, not values: each Run works with what the record
    // buffers hold at that moment. The list's order is the order of the parameters.
    for (MeroFD* param : params) query_.Params().Add(param);
    // Plain statements: option 0, never a stored-procedure call.
    prepared_ = query_.Prepare(statement.name, statement.text, 0) != 0;
}

DeleteStatement::~DeleteStatement() { query_.Close(); }

bool DeleteStatement::Run() { return prepared_ && query_.Execute(rt::StatementUse::kChangesRows) != 0; }

// One analytics statement serves both commitments and financial obligations; the document code,
// its first parameter, tells them apart.
DayDeletion::DayDeletion()
    : commitmentLines_(sql::kDeleteCommitmentLines, {Field(ob::g_rubKekvTable, "RubKEK_RecRcd")}),
      analytics_(sql::kDeleteAnalytics,
                 {Field(ob::g_finAnlTable, "FinAnl_CdDoc"), Field(ob::g_finAnlTable, "FinAnl_DocRcd")}),
      obligationLines_(sql::kDeleteObligationLines, {Field(ob::g_rubFkekTable, "RubFKEK_FinRcd")}),
      groupItems_(sql::kDeleteGroupItems,
                  {Field(ob::g_rfoGrpITable, "RfoGrp_Rcd"), Field(ob::g_rfoGrpITable, "RfoGrpI_RfoRcd")}),
      groupShares_(sql::kDeleteGroupShares, {Field(ob::g_rfoGrpIShTable, "RfoGrp_Rcd")}) {}

bool DayDeletion::Ready() const {
    return commitmentLines_.Prepared() && analytics_.Prepared() && obligationLines_.Prepared() &&
           groupItems_.Prepared() && groupShares_.Prepared();
}

DayOutcome DayDeletion::DeleteDay(int32_t day, uint16_t closingDate, int& deleted) {
    TableDescr* days = &ob::g_rubDTable;
    // Each return before Commit leaves the transaction uncommitted, which is what keeps a failed
    // day whole.
    rt::TableTransaction transaction(days);
    if (!Told(transaction.IsOpen(), "реестр", day)) return DayOutcome::kFailed;
    // The day's date is read in the transaction that deletes it.
    rt::XSetIndex(days, kDayByRecord, __FILE_NAME__, __LINE__);
    ob::g_rubD.rcd = day;
    // A day dated exactly on the closing date is deleted: with closing date 100, day 100 goes and
    // day 101 is kept.
    if (rt::XGetKey(days, __FILE_NAME__, __LINE__) == 0 || ob::g_rubD.date > closingDate) return DayOutcome::kKept;
    // Counted apart and added only after the commit, so a failed day adds nothing to the caller's
    // total.
    int counted = 0;
    if (!DeleteDependents(day, counted)) return DayOutcome::kFailed;
    // XDelete takes no key and acts on the current record, so the day is read again once its
    // dependents are gone.
    ob::g_rubD.rcd = day;
    if (!Told(rt::XGetKey(days, __FILE_NAME__, __LINE__) != 0 && rt::XDelete(days) != 0, "реестр", day) ||
        !Told(transaction.Commit() == 1, "реестр", day))
        return DayOutcome::kFailed;
    deleted += counted;
    return DayOutcome::kDeleted;
}

bool DayDeletion::DeleteDependents(int32_t day, int& deleted) {
    ob::g_rubRec.dRcd = day;
    KeyRange commitments(&ob::g_rubRecTable, kCommitmentsByDay);
    const std::vector<int32_t> records = commitments.Values(ob::g_rubRec.rcd);
    for (int32_t commitment : records)
        if (!DeleteCommitment(commitment, deleted)) return false;
    // The walk left another row in the buffer, so the parent number is put back before the range
    // is deleted.
    ob::g_rubRec.dRcd = day;
    // A shortfall fails the whole day: with three commitments listed, deleting only two gives
    // false.
    if (!Told(commitments.DeleteAll(static_cast<int64_t>(records.size())), "обязательства реестра", day)) return false;
    // Commitments and their financial obligations share one count: two commitments with three and
    // one obligations give 2 + 3 + 1 = 6.
    deleted += static_cast<int>(records.size());
    return true;
}

bool DayDeletion::DeleteCommitment(int32_t commitment, int& deleted) {
    ob::g_rubKekv.recRcd = commitment;
    // The commitment's lines and analytics go first; its own record stays until DeleteDependents
    // deletes the day's range.
    if (!commitmentLines_.Run() || !DeleteAnalytics(ob::kCommitmentDocCode, commitment)) return false;
    ob::g_rubFin.recRcd = commitment;
    KeyRange obligations(&ob::g_rubFinTable, kObligationsByCommitment);
    const std::vector<int32_t> records = obligations.Values(ob::g_rubFin.rcd);
    for (int32_t obligation : records)
        if (!DeleteObligation(obligation)) return false;
    ob::g_rubFin.recRcd = commitment;
    if (!Told(obligations.DeleteAll(static_cast<int64_t>(records.size())), "финансовые обязательства", commitment))
        return false;
    deleted += static_cast<int>(records.size());
    return true;
}

// Everything of the obligation but its own record, which goes with its commitment's.
bool DayDeletion::DeleteObligation(int32_t obligation) {
    ob::g_kekvLine.finRcd = obligation;
    if (!obligationLines_.Run()) return false;
    ob::g_rfoGrp.finRcd = obligation;
    KeyRange groups(&ob::g_rfoGrpTable, kGroupsByObligation);
    const std::vector<int32_t> records = groups.Values(ob::g_rfoGrp.rcd);
    for (int32_t group : records) {
        // Both statements read these buffers: the items need group and obligation, the shares only
        // the group.
        ob::g_rfoGrpI.grpRcd = group;
        ob::g_rfoGrpI.rfoRcd = obligation;
        ob::g_rfoGrpISh.grpRcd = group;
        if (!groupItems_.Run() || !groupShares_.Run()) return false;
    }
    ob::g_rfoGrp.finRcd = obligation;
    if (!Told(groups.DeleteAll(static_cast<int64_t>(records.size())), "группы платежей", obligation)) return false;
    return DeleteAnalytics(ob::kObligationDocCode, obligation);
}

bool DayDeletion::DeleteAnalytics(int16_t docCode, int32_t document) {
    ob::g_finAnl.cdDoc = docCode;
    ob::g_finAnl.docRcd = document;
    return analytics_.Run();
}

// The closer calls this even after a day has failed, so it must not assume that all closed days
// are gone. The groups go last, after their items and shares.
bool DayDeletion::DeleteOrphanGroups() {
    rt::TableTransaction transaction(&ob::g_rfoGrpTable);
    if (!Told(transaction.IsOpen(), "группы платежей", 0)) return false;
    for (const ob::Statement* statement :
         {&sql::kDeleteOrphanGroupItems, &sql::kDeleteOrphanGroupShares, &sql::kDeleteOrphanGroups})
        if (!DeleteStatement(*statement, {}).Run()) return false;
    return Told(transaction.Commit() == 1, "группы платежей", 0);
}

}  // namespace velta::gostrel

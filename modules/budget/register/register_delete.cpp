// Deleting and moving the marked budgets: each under its record lock, all in one write transaction,
// the grid and the marks changed only after the commit.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "named_query.h"
#include "register_window.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

namespace quentar = decl::quentar;
namespace maltorn = decl::maltorn;

// DropOwners runs this with the ids put in by WithIds and reads the owning budgets back from
// BdjP_Owner.
constexpr obligations::Statement kOwners = sql::Named("CheckOwn");
// DeleteBudgets runs these in the order listed, each over all the id lists before the next one
// starts; after a failure none of the later ones runs.
constexpr obligations::Statement kErase[] = {
    sql::Under("eraseBdj", "eraseBdj"),          sql::Under("eraseBdj", "eraseBdjChain"),
    sql::Under("eraseBdj", "eraseBdjParam"),     sql::Under("eraseBdj", "eraseBdjResLst"),
    sql::Under("eraseBdj", "eraseBdjPlcRcv"),    sql::Under("eraseBdj", "eraseBdjAcc"),
    sql::Under("eraseBdj", "eraseBdjVisaMarks"), sql::Under("eraseBdj", "eraseBdjPSld"),
    sql::Under("eraseBdj", "eraseBdjResult")};
constexpr obligations::Statement kMoveToJournal = sql::Under("pQwr", "pQwrMove");
// A text handed to WithIds must contain this marker. Left in place it is a SQL comment followed by
// the literal 0.
constexpr char kIdsMarker[] = "/*IDS*/0";
constexpr uint32_t kOracleServer = 2;
constexpr size_t kOracleInList = 999;

std::string WithIds(const char* text, const std::string& ids) {
    std::string with = text;
    with.replace(with.find(kIdsMarker), sizeof kIdsMarker - 1, ids);
    return with;
}

// The ids joined by "," in ascending order: at most 999 a list on the server that refuses longer
// lists, one list on the others.
std::vector<std::string> IdLists(const std::set<int32_t>& ids) {
    // With 2000 ids the limited server gets lists of 999, 999 and 2, any other server a single
    // one. An empty set gives no lists at all, so a loop over the result runs nothing.
    const size_t limit =
        rt::XSystemInfo().serverType == kOracleServer ? kOracleInList : std::numeric_limits<size_t>::max();
    std::vector<std::string> lists;
    size_t inList = 0;
    for (const int32_t id : ids) {
        // The empty test is needed for the first id, when inList is still 0 and does not equal the
        // limit.
        if (lists.empty() || inList == limit) {
            lists.emplace_back();
            inList = 0;
        }
        if (inList != 0) lists.back() += ",";
        lists.back() += std::to_string(id);
        ++inList;
    }
    return lists;
}

// Runs the statement over each list; false at the first that fails.
bool RunOverLists(const obligations::Statement& statement, const std::vector<std::string>& lists,
                  std::initializer_list<MeroFD*> params) {
    // With no lists nothing is executed and the result is true. The fields are added again for
    // each list because each has a query of its own. If a later list fails, the earlier ones have
    // already run; the callers answer a false by not committing.
    for (const std::string& ids : lists) {
        rt::TSimpleQuery query;
        for (MeroFD* param : params) query.Params().Add(param);
        const std::string text = WithIds(statement.text, ids);
        if (query.Prepare(statement.name, text.c_str(), 0) == 0 || query.Execute(rt::StatementUse::kChangesRows) == 0)
            return false;
    }
    return true;
}

// The budgets of the set that own plan rows leave it; false when the statement fails.
bool DropOwners(std::set<int32_t>& ids) {
    // The lists are built once, before the first pass, so erasing from ids inside the loop does
    // not disturb the iteration.
    for (const std::string& list : IdLists(ids)) {
        int32_t owner = 0;
        int32_t count = 0;
        MeroFD ownerField = DataField("BdjP_Owner", &owner, kTypeLongNumber);
        MeroFD countField = DataField("Cnt", &count, kTypeLongNumber);
        rt::TSimpleQuery query;
        query.Fields().Add(&ownerField);
        query.Fields().Add(&countField);
        const std::string text = WithIds(kOwners.text, list);
        if (query.Prepare(kOwners.name, text.c_str(), 1) == 0 || query.Execute() == 0) return false;
        TableDescr* rows = query.DataSet();
        // XTop places the cursor ahead of the first row, which the first XNext then reads into
        // owner. The set folds repeated owners into one.
        rt::XTop(rows);
        std::set<int32_t> owners;
        while (rt::XNext(rows) != 0) owners.insert(owner);
        for (const int32_t id : owners) ids.erase(id);
    }
    return true;
}

// The record locks of the budgets, taken in order; those another station holds stay out (the lock's
// box tells the user) and the rest are released when the object goes.
class BudgetLocks {
public:
    // An id enters locked_ only when its lock call returns non-zero, so a budget that could not be
    // locked never reaches the statements built from Locked().
    explicit BudgetLocks(const std::set<int32_t>& ids) {
        static rt::Proxy<maltorn::s_LockRecordAbsPrm_> s_LockRecordAbsPrm_;
        for (const int32_t id : ids)
            if (s_LockRecordAbsPrm_(&g_bdjTable, id, VELTA_SOURCE_FILE, __LINE__) != 0) locked_.insert(id);
    }
    ~BudgetLocks() {
        static rt::Proxy<maltorn::s_UnlockRecordAbsPrm_> s_UnlockRecordAbsPrm_;
        for (const int32_t id : locked_) s_UnlockRecordAbsPrm_(&g_bdjTable, id, VELTA_SOURCE_FILE, __LINE__);
    }
    // A copy would carry the same ids and unlock them a second time.
    BudgetLocks(const BudgetLocks&) = delete;
    BudgetLocks& operator=(const BudgetLocks&) = delete;
    std::set<int32_t>& Locked() { return locked_; }

private:
    std::set<int32_t> locked_;
};

}  // namespace

// Walks the marks and keeps the budgets that are among the grid's rows and whose journal grants
// the right. The walk moves the grid's current row and overwrites g_bdj, so callers must take what
// they need from the current row beforehand.
std::set<int32_t> CSelvanCWindow::MarkedBudgets(int mode, int action, bool ownJournal) {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    std::set<int32_t> allowed;
    int32_t budget = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(kBudgetMarkSet, &budget); more != 0;
         more = s_GetNextMarkRcd_(kBudgetMarkSet, &budget)) {
        const int32_t marked = budget;
        // SeekBudget has to come first: it loads the row whose jrn is then checked, directly or
        // through CheckJournal.
        if (SeekBudget(marked) && JournalAllows(ownJournal ? g_bdj.jrn : CheckJournal(), mode, action))
            allowed.insert(marked);
        budget = marked;
    }
    return allowed;
}

void CSelvanCWindow::DropRows(const std::set<int32_t>& ids) {
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    // The statements have already removed the budgets from the database; this brings the window
    // into line. A budget that is not among the rows loses only its mark.
    for (const int32_t id : ids) {
        s_MarkRecordAbs_(kBudgetMarkSet, id, id, 0);
        if (SeekBudget(id)) rt::XDelete(Rows());
    }
}

void CSelvanCWindow::DeleteBudgets() {
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    const bool anyMarked = MarkedCount() != 0;
    const bool hasRow = CurrentRow();
    if (!anyMarked && !hasRow) return;
    // The number is copied now because later seeks overwrite g_bdj.
    const std::string number = hasRow ? g_bdj.nmr : "";
    if (velta::maltorn::s_QueryBox_(anyMarked ? MessageCode{1966592, 7} : MessageCode{1966592, 6}, number.c_str()) !=
        kEventOk)
        return;
    // With nothing marked the current row is marked, so that MarkedBudgets finds it and one path
    // serves both cases.
    if (!anyMarked) s_MarkRecordAbs_(kBudgetMarkSet, g_bdj.rcd, g_bdj.rcd, 1);
    BudgetLocks locks(MarkedBudgets(1, 2, false));
    std::set<int32_t>& ids = locks.Locked();
    if (!ids.empty()) {
        rt::TableTransaction transaction(&g_bdjTable);
        // The owners are taken out inside the transaction and before the lists are built; lists
        // made earlier would still name them. If every budget drops out, the lists are empty and
        // no delete runs.
        bool written = transaction.IsOpen() && DropOwners(ids);
        const std::vector<std::string> lists = IdLists(ids);
        for (const obligations::Statement& erase : kErase) written = written && RunOverLists(erase, lists, {});
        // Commit is attempted only when every statement succeeded, and rows leave the grid only
        // when Saved returns true.
        if (obligations::Saved(written && transaction.Commit() == 1)) DropRows(ids);
    }
    rt::XRefreshCtl(this, kGrid);
}

// Moving needs the edit right on each budget's own journal.
void CSelvanCWindow::MoveBudgets() {
    static rt::Proxy<decl::porvek6::s_JR_EditMove_> s_JR_EditMove_;
    // The row is needed as well as the marks: CheckJournal reads its journal when all journals are
    // shown.
    if (MarkedCount() == 0 || !CurrentRow()) return;
    int16_t journal = CheckJournal();
    // The target journal is settled before any lock is taken, so giving up here leaves nothing to
    // release. The value in journal afterwards is what the statement writes.
    if (s_JR_EditMove_(kJournalProcess, kBudgetJournalKind, &journal) == 0) return;
    BudgetLocks locks(MarkedBudgets(0, 1, true));
    std::set<int32_t>& ids = locks.Locked();
    if (ids.empty()) return;
    MeroFD journalField = DataField("Bdj_Jrn", &journal, kTypeShort);
    rt::TableTransaction transaction(&g_bdjTable);
    const bool written = transaction.IsOpen() && RunOverLists(kMoveToJournal, IdLists(ids), {&journalField});
    if (!obligations::Saved(written && transaction.Commit() == 1)) return;
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    // Only the moved budgets lose their marks; those refused by the right or the lock keep them.
    for (const int32_t id : ids) s_MarkRecordAbs_(kBudgetMarkSet, id, id, 0);
    Refresh(true);
}

}  // namespace velta::budget

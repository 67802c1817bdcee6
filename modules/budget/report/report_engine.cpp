/*
 * Holds the state of one budget report, namely its header, filter marks, accounts, period columns,
 * plan sums and postings, and answers lookups on it. LoadBudget comes first: the header it reads
 * supplies the budget, structure and dates that the later loads take as parameters. LoadPostings
 * or LoadFactSums then fetches the postings and plan sums, and AccumulateSums turns the full
 * postings into the cell sums that GetCellSum reads. Several engines may live at once, so each has
 * a number that goes into the names of its work bases and of several queries.
 */
#include "report_engine.h"

#include <atomic>

#include "Quilmar_statements.h"
#include "budget_data.h"
#include "budget_tables.h"
#include "column_tables.h"
#include "form_runs.h"
#include "obligation_tables.h"
#include "period_layout.h"
#include "report_texts.h"
#include "velta/abi/amounts.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;
using obligations::Statement;

constexpr const char* kFilterForm = "FIN\\wSelvanFlt";
constexpr Statement kHeader = sql::Named("qwBdj");
constexpr Statement kFilterView = sql::Named("qwBdjNstVd");
constexpr Statement kMarks = sql::Named("qwBdjAccMarks");
constexpr Statement kAccounts = sql::Named("qwBdjStrSch");
constexpr Statement kPlanLines = sql::Named("qwPlanSm");
constexpr Statement kPlanBalances = sql::Named("qwPlanBSld");
constexpr const char* kClearStatement = "pClRpTbl";
constexpr const char* kPostings = "qwSrdPrw";
constexpr const char* kPostingItems = "qwXAnl";
constexpr const char* kReportTables[] = {"BdjRepEx", "BdjRepSm"};
constexpr uint32_t kAccountIndex = 2;
constexpr int32_t kSumDecimals = 6;

// Raised by every engine made, never lowered.
std::atomic<uint32_t> g_enginesMade{0};
// The engines alive; made and destroyed on the user-interface thread only.
int32_t g_livingBuilders = 0;

int32_t LongOf(FieldHolder& holder) { return FldRef_GetLong(FldRef{&holder}); }
void SetLong(FieldHolder& holder, int32_t value) { FldRef_SetLong(FldRef{&holder}, value); }

}  // namespace

// The number comes from the raised counter, so the first engine is 1 and no living engine shares
// its number. The field holders are members because the kept queries write into them long after
// the call that prepared them.
CBldBdjTreeAndCrc32::CBldBdjTreeAndCrc32()
    : MeroBFrame(kFilterForm, &rt::g_meroModule),
      number_(++g_enginesMade),
      nextColumnId_(TBdjData::kFirstColumnId),
      accountSide_("BdjStr_Type"),
      account_(FieldOf(g_bdjStrSchDTable, "BdjSS_Sch")),
      accountLine_(FieldOf(g_bdjStrSchDTable, "BdjSPr_Npp")),
      accountsStructure_("BdjStr_Rcd"),
      planBudget_(FieldOf(g_bdjParamTable, "Bdj_Rcd")),
      planLine_(FieldOf(g_bdjParamTable, "BdjCh_Rcd")),
      lineKey_(FieldOf(g_bdjParamTable, "BdjCh_Rcd")),
      periodStart_("BdjP_DateB"),
      periodEnd_("BdjP_DateE"),
      planSum_("BdjP_Sm", kSumDecimals),
      planNote_(FieldOf(g_bdjParamTable, "BdjP_Add")),
      adjustment_(FieldOf(g_bdjParamTable, "BdjK_Rcd")),
      analytics_("BdjP_Anl", 0) {
    ++g_livingBuilders;
}

// The other constructor has finished by the time the budget is loaded. If loading throws, the
// destructor still runs and the count of living engines stays right.
CBldBdjTreeAndCrc32::CBldBdjTreeAndCrc32(TBdjData* model, int32_t budget) : CBldBdjTreeAndCrc32() {
    LoadBudget(model, budget, 0);
}

CBldBdjTreeAndCrc32::~CBldBdjTreeAndCrc32() {
    --g_livingBuilders;
    // The model belongs to the caller: the pointer is dropped, not deleted.
    model_ = nullptr;
    sums_.clear();
    accounts_.Close();
    planLines_.Close();
    planBalances_.Close();
    postings_.Close();
    union_.Close();
    CloseReportBase();
    ClearReportTables(0);
}

int32_t LivingTreeBuilders() { return g_livingBuilders; }

// Engine 3 turns qwSrdPrw into qwSrdPrw3, which keeps the names of two living engines apart.
std::string CBldBdjTreeAndCrc32::NumberedName(const char* literal) const { return literal + std::to_string(number_); }

// Reads the budget's header in a single row. The members are assigned only after that row has
// arrived, so a failed read or an unknown budget leaves the earlier header in place.
void CBldBdjTreeAndCrc32::LoadHeader(int32_t budget) {
    LocFDLong budgetRcd(FieldOf(g_bdjTable, "Bdj_Rcd"));
    LocFDLong user("BdjNst_Usr");
    LocFDLong structure(FieldOf(g_bdjTable, "BdjStr_Rcd"));
    LocFDDate start("Bdj_DatStart");
    LocFDDate end("Bdj_DatEnd");
    LocFDLong horizon(FieldOf(g_bdjStrTable, "BdjStr_PerTypG"));
    LocFDLong columnPeriod(FieldOf(g_bdjStrTable, "BdjStr_PerTypP"));
    LocFDByte filterOn(FieldOf(g_bdjTable, "Bdj_FltCRC"));
    LocFDLong card(FieldOf(g_bdjStrTable, "BdjStr_AnlCrd"));
    LocFDLong controlling(FieldOf(g_bdjTable, "Bdj_Cntr"));
    LocFDByte currency(FieldOf(g_bdjStrTable, "BdjStr_Val"));
    // Budget 0 stands for the current one, and budget_ then receives the number actually used.
    SetLong(budgetRcd, budget != 0 ? budget : CurrentBudget());
    SetLong(user, static_cast<int32_t>(rt::XSystemInfo().user));

    // Declared after the holders it is bound to, so it is destroyed before them.
    rt::TSimpleQuery query;
    for (FieldHolder* field : std::initializer_list<FieldHolder*>{&structure, &start, &end, &horizon, &columnPeriod,
                                                                  &filterOn, &card, &controlling, &currency})
        query.Fields().Add(field->GetFD());
    query.Params().Add(budgetRcd.GetFD()).Add(user.GetFD());
    if (query.Prepare(kHeader.name, kHeader.text, 1) == 0 || query.Execute() == 0) return;
    rt::XTop(query.DataSet());
    if (rt::XNext(query.DataSet()) == 0) return;
    budget_ = LongOf(budgetRcd);
    structure_ = LongOf(structure);
    analyticCard_ = LongOf(card);
    // The holder gives a signed 16-bit value while day numbers are unsigned: day 40000 comes out
    // as -25536, and the cast makes it 40000 again.
    start_ = static_cast<uint16_t>(FldRef_GetShort(FldRef{&start}));
    end_ = static_cast<uint16_t>(FldRef_GetShort(FldRef{&end}));
    horizon_ = LongOf(horizon);
    columnPeriod_ = LongOf(columnPeriod);
    filterOn_ = FldRef_GetByte(FldRef{&filterOn});
    controlling_ = LongOf(controlling);
    currency_ = FldRef_GetByte(FldRef{&currency});
}

// Loads in order of need. The header gives the budget for the saved view and the structure for the
// accounts and columns. Marks and queued rows of the previous budget are dropped before new ones
// come in.
void CBldBdjTreeAndCrc32::LoadBudget(TBdjData* model, int32_t budget, uint8_t sumsOnly) {
    sumsOnly_ = sumsOnly;
    LoadHeader(budget);
    marks_.clear();
    rows_.clear();
    union_.Close();
    model_ = model;

    // A load for sums alone skips the user's saved view, so marks_ stays empty and FilterRow turns
    // no row away.
    if (sumsOnly_ == 0) {
        LocFDLong budgetRcd(FieldOf(g_bdjTable, "Bdj_Rcd"));
        LocFDLong user("BdjNst_Usr");
        LocFDLong view(FieldOf(g_bdjNstTable, "BdjNst_AccVd"));
        SetLong(budgetRcd, budget_);
        SetLong(user, static_cast<int32_t>(rt::XSystemInfo().user));
        rt::TSimpleQuery query;
        query.Fields().Add(view.GetFD());
        query.Params().Add(budgetRcd.GetFD()).Add(user.GetFD());
        if (query.Prepare(kFilterView.name, kFilterView.text, 1) != 0 && query.Execute() != 0) {
            rt::XTop(query.DataSet());
            if (rt::XNext(query.DataSet()) != 0) {
                currentView_ = LongOf(view);
                if (currentView_ != 0) LoadFilterMarks(currentView_);
            }
        }
    }

    LoadAccounts();
    BuildPeriodColumns();
}

// Reads the structure's accounts once and keeps the result open, keyed by side and account, for
// FindRowByAccount. If the query fails, nothing is indexed.
void CBldBdjTreeAndCrc32::LoadAccounts() {
    accounts_.Close();
    SetLong(accountsStructure_, structure_);
    accounts_.Fields().Add(account_.GetFD()).Add(accountLine_.GetFD()).Add(accountSide_.GetFD());
    accounts_.Params().Add(accountsStructure_.GetFD());
    const std::string statement = NumberedName(kAccounts.name);
    if (accounts_.Prepare(statement.c_str(), kAccounts.text, 1) == 0 || accounts_.Execute() == 0) return;
    if (rt::XHasIndex(accounts_.DataSet(), kAccountIndex) == 0)
        rt::XDefineIndex(accounts_.DataSet(), kAccountIndex, "BdjStr_Type,BdjSS_Sch");
    // Must stay the current index, since FindRowByAccount looks up without selecting one.
    rt::XSelectIndex(accounts_.DataSet(), kAccountIndex);
}

// Replaces the marks with those stored for the view and budget_. View 0 or a failed query leaves
// the set empty, which FilterRow takes as no restriction.
void CBldBdjTreeAndCrc32::LoadFilterMarks(int32_t view) {
    marks_.clear();
    if (view == 0) return;
    LocFDLong viewId(FieldOf(g_bdjAccTable, "BdjAcc_Usr"));
    LocFDLong budgetRcd(FieldOf(g_bdjAccTable, "BdjAcc_BdjRcd"));
    LocFDLong path(FieldOf(g_bdjAccTable, "BdjAcc_CRCRcd"));
    SetLong(viewId, view);
    SetLong(budgetRcd, budget_);
    rt::TSimpleQuery query;
    query.Fields().Add(path.GetFD());
    query.Params().Add(viewId.GetFD()).Add(budgetRcd.GetFD());
    if (query.Prepare(kMarks.name, kMarks.text, 1) == 0 || query.Execute() == 0) return;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) marks_.insert(static_cast<uint32_t>(LongOf(path)));
}

int CBldBdjTreeAndCrc32::Show(int32_t view, int mode) {
    // Marks are read only when the view changes; showing the same view again keeps those in
    // memory. For view 0 they are left to OpenFilterOutline, which clears them.
    if (view != 0 && view != currentView_) LoadFilterMarks(view);
    currentView_ = view;
    return XRunFormByMode(this, mode);
}

void CBldBdjTreeAndCrc32::AddColumn(const ColumnKey& key, const std::string& text, const TPeriod& period) {
    // The id is raised before use, so the first column gets the one after kFirstColumnId. A key
    // already present has its column replaced under a new id.
    columns_[key] = {++nextColumnId_, CutToChars(text, kCaptionChars), 1, period};
}

// Lays the columns out anew in an emptied map and puts the earlier ones back if the periods cannot
// be formed. The ids used up by a failed try are not given back.
bool CBldBdjTreeAndCrc32::BuildPeriodColumns() {
    const PeriodWords& words = UserPeriodWords();
    const std::vector<FactSource> lines = FactSources(structure_);
    ColumnMap previous = std::move(columns_);
    // A map that was moved from is valid but its content is unspecified, so it is cleared
    // explicitly.
    columns_.clear();
    const bool laid =
        ForEachPeriod(horizon_, columnPeriod_, start_, [&](const TPeriod& period, const std::string& title) {
            const uint16_t start = period.start.GetDateNum();
            // A period has one plan column and two for each fact source, account and deviation.
            // Twelve periods with two sources of different numbers make 12 * 5 = 60 columns.
            AddColumn({start, kPlanColumn, 0}, title + words.plan, period);
            for (const FactSource& line : lines) {
                AddColumn({start, kAccountColumn, line.number}, title + " " + line.name, period);
                AddColumn({start, kDeviationColumn, line.number}, title + words.deviation + line.name, period);
            }
        });
    if (!laid) columns_ = std::move(previous);
    return laid;
}

// Gives the start of the period that holds the date, both ends included, or 0 when no column
// covers it; period is filled only on a hit. Columns of one period share their dates, so the first
// match is enough.
uint16_t CBldBdjTreeAndCrc32::FindPeriod(uint16_t date, TPeriod* period) const {
    for (const auto& [key, column] : columns_)
        if (column.period.start.GetDateNum() <= date && date <= column.period.end.GetDateNum()) {
            if (period != nullptr) *period = column.period;
            return key.start;
        }
    return 0;
}

int32_t CBldBdjTreeAndCrc32::FindRowByAccount(int32_t account, int32_t side) {
    TableDescr* accounts = accounts_.DataSet();
    if (accounts == nullptr) return 0;
    // The key goes into the same holders the accounts query is bound to. After a hit the line
    // number is read from its holder, and a miss answers 0.
    SetLong(accountSide_, side);
    SetLong(account_, account);
    if (rt::XFastGetKey(accounts, __FILE_NAME__, __LINE__) == 0) return 0;
    return FldRef_GetShort(FldRef{&accountLine_});
}

// Opens two queries that share one set of holders, so reading a row of one overwrites the values
// of the other. The line is a parameter of the first query only.
void CBldBdjTreeAndCrc32::LoadPlanSums(int32_t line) {
    SetLong(planBudget_, budget_);
    SetLong(planLine_, line);
    const std::initializer_list<FieldHolder*> fields = {&lineKey_,  &periodStart_, &periodEnd_, &planSum_,
                                                        &planNote_, &adjustment_,  &analytics_};
    struct Plan {
        rt::TSimpleQuery& query;
        std::string name;
        const char* text;
        bool byLine;
    };
    const Plan plans[] = {{planLines_, NumberedName(kPlanLines.name), kPlanLines.text, true},
                          {planBalances_, kPlanBalances.name, kPlanBalances.text, false}};
    for (const Plan& plan : plans) {
        plan.query.Close();
        for (FieldHolder* field : fields) plan.query.Fields().Add(field->GetFD());
        // The plan tables keep the scaled amount itself in their column, as their descriptors say.
        planSum_.GetFD()->flags |= kFdScaledColumn;
        plan.query.Params().Add(planBudget_.GetFD());
        if (plan.byLine) plan.query.Params().Add(planLine_.GetFD());
        if (plan.query.Prepare(plan.name.c_str(), plan.text, 1) == 0 || plan.query.Execute() == 0) {
            // A query that failed is closed and skipped, and the other one is still loaded.
            plan.query.Close();
            continue;
        }
        TableDescr* rows = plan.query.DataSet();
        // Lines are ordered by line and start date, balances by line alone. Index 2 is made
        // current for either, so a lookup can start without selecting one.
        if (rt::XHasIndex(rows, 2) == 0) rt::XDefineIndex(rows, 2, plan.byLine ? "BdjCh_Rcd,BdjP_DateB" : "BdjCh_Rcd");
        if (plan.byLine && rt::XHasIndex(rows, 3) == 0) rt::XDefineIndex(rows, 3, "BdjCh_Rcd,BdjP_DateB,BdjP_DateE");
        rt::XSelectIndex(rows, 2);
    }
}

void CBldBdjTreeAndCrc32::LoadPostings() {
    const rt::ScopeRecBuf keepBudget(&g_bdjTable);
    const rt::ScopeRecBuf keepStructure(&g_bdjStrTable);
    postings_.LoadFull({structure_, start_, end_}, NumberedName(kPostings), NumberedName(kPostingItems));
    LoadPlanSums(0);
}

void CBldBdjTreeAndCrc32::LoadFactSums() {
    const rt::ScopeRecBuf keepBudget(&g_bdjTable);
    const rt::ScopeRecBuf keepStructure(&g_bdjStrTable);
    // The compact load takes the national currency as well. It does not serve AccumulateSums,
    // which works on full rows.
    postings_.LoadCompact({structure_, start_, end_}, rt::XSystemInfo().nationalCurrency, NumberedName(kPostings),
                          NumberedName(kPostingItems));
    LoadPlanSums(0);
}

void CBldBdjTreeAndCrc32::AccumulateSums() {
    // Without full rows or their items there is nothing to add up, and sums_ stays as it was.
    if (!postings_.FullOpen() || postings_.Items() == nullptr) return;
    AccumulateSums(postings_.FullRows(), postings_.ItemPaths());
}

void CBldBdjTreeAndCrc32::AccumulateSums(std::span<const PostingRow> postings, const PostingItemPaths& items) {
    // Each date is turned into the start of its column's period by FindPeriod, with 0 for a date
    // outside the columns. The results go into sums_.
    AccumulatePostings(
        postings, items, currency_, [this](uint16_t date) { return FindPeriod(date); }, sums_);
}

// A cell without a sum reads as 0, and the lookup does not add an entry for it.
int64_t CBldBdjTreeAndCrc32::GetCellSum(uint64_t cellKey) const {
    const auto found = sums_.find(cellKey);
    return found != sums_.end() ? found->second : 0;
}

// Runs one delete per report table, with the text made for this station and the given budget. A
// table whose statement cannot be prepared is passed over, and the other is still cleared.
void CBldBdjTreeAndCrc32::ClearReportTables(int32_t budget) {
    for (const char* table : kReportTables) {
        const std::string text = ReportClearSql(table, rt::XGetStation(), budget);
        rt::TSimpleQuery query;
        // The engine reports nothing: a table that is not there has no rows to delete.
        query.SetQuiet(true);
        if (query.Prepare(kClearStatement, text.c_str(), 1) != 0) query.Execute(rt::StatementUse::kChangesRows);
    }
    // Marks the sums as gone; FillReportSums sets it to 1 once it has written them.
    sumsWritten_ = 0;
}

int CBldBdjTreeAndCrc32::FilterRow(uint32_t pathKey, int32_t rowType) const {
    if (filterOn_ == 0) return 0;
    // Only rows of type 0 are held against the marks, and an empty set lets everything through.
    // With marks 10 and 20, a type 0 row with key 30 is rejected, while a row of type 1 with that
    // key is accepted.
    return marks_.empty() || rowType != 0 || marks_.contains(pathKey) ? decl::kavune::kListEntryAccepted
                                                                      : decl::kavune::kListEntryRejected;
}

}  // namespace velta::budget

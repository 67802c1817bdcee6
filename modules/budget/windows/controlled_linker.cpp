/*
 * Sums the plans of related budgets for one tree node, though their structures may order the
 * levels differently. Build turns each budget's receivers into levels of the controlling
 * structure, and GetLinks hands out a view of them, whose path the caller fills before MapKey can
 * translate it. Both public sums first look up the control period, which SumPlan then takes from
 * period_, and translate the path into the line key of the budget to be queried. The view points
 * into the linker's links_, so the linker has to outlive it.
 */
#include "controlled_linker.h"

#include <algorithm>

#include "Quilmar_statements.h"
#include "budget_periods.h"
#include "budget_tables.h"
#include "field_holders.h"
#include "obligation_tables.h"
#include "tree_keys.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kControllingReceivers = sql::Named("BdjCntrRcv");
constexpr obligations::Statement kControlledReceivers = sql::Named("BdjCnRcv");
constexpr obligations::Statement kControlledSums = sql::Named("RdCnSm");
constexpr obligations::Statement kControllingSum = sql::Under("RdCnSm", "RdCnSmCntr");

// Runs the statement for reading; false when it cannot be prepared or run.
bool Open(rt::TSimpleQuery& query, const obligations::Statement& statement) {
    if (query.Prepare(statement.name, statement.text, 1) == 0 || query.Execute() == 0) return false;
    // Sets the cursor ahead of the first row, so the callers' XNext loops start with that row.
    rt::XTop(query.DataSet());
    return true;
}

int32_t LevelIn(const std::vector<uint16_t>& receivers, uint16_t receiver) {
    const auto found = std::find(receivers.begin(), receivers.end(), receiver);
    return found == receivers.end() ? kAbsentLevel : static_cast<int32_t>(found - receivers.begin());
}

uint32_t PathKey(const std::vector<const TFullBdjRec*>& path) {
    uint32_t key = 0;
    for (const TFullBdjRec* record : path) key = AncestryKey(key, record->ancestry);
    return key;
}

}  // namespace

uint32_t BudgetLinkView::MapKey(int32_t target, std::optional<int32_t> source) const {
    const auto targetLinks = links_->find(target);
    if (targetLinks == links_->end()) return 0;
    const LevelLinks& to = targetLinks->second;
    const size_t levels = path_.size();
    if (to.size() != levels) throw LinkStructureError();
    const LevelLinks* from = nullptr;
    if (source) {
        const auto sourceLinks = links_->find(*source);
        if (sourceLinks == links_->end() || sourceLinks->second.size() != levels) throw LinkStructureError();
        from = &sourceLinks->second;
    }
    std::vector<const TFullBdjRec*> mapped(levels, nullptr);
    for (size_t level = 0; level < levels; ++level) {
        size_t position = levels;
        if (from != nullptr) {
            // Source and target meet at the controlling level: with from 0, 1 and to 1, 0, the
            // path A, B is rearranged to B, A. The test for kAbsentLevel keeps two receivers that
            // the controlling structure lacks from being matched with each other.
            const int32_t controlLevel = (*from)[level];
            const auto found = std::find(to.begin(), to.end(), controlLevel);
            if (controlLevel != kAbsentLevel && found != to.end()) position = static_cast<size_t>(found - to.begin());
        } else if (to[level] != kAbsentLevel) {
            position = static_cast<size_t>(to[level]);
        }
        // Each level must take a free place within the path's length, so after the loop no entry
        // of mapped is null and PathKey can follow the pointers. Without a source, links 0 and 2
        // for two levels are refused, as 2 lies outside the path.
        if (position >= levels || mapped[position] != nullptr) throw LinkStructureError();
        mapped[position] = &path_[level];
    }
    return PathKey(mapped);
}

bool ControlledBudgetLinker::Build() {
    LocFDLong budget("Bdj_Rcd");
    LocFDByte order("BdjSR_RcvNpp");
    LocFDShort receiver("BdjSR_Rcv");
    LocFDLong controlling("Bdj_Cntr");
    // This holder is the first statement's parameter and an output column of the second, so the
    // value set here lasts only until rows of the second are read.
    FldRef_SetLong(FldRef{&budget}, controlling_);
    FldRef_SetLong(FldRef{&controlling}, controlling_);

    // The controlling structure's receivers in level order.
    std::vector<uint16_t> levels;
    {
        rt::TSimpleQuery query;
        query.Params().Add(budget.GetFD());
        query.Fields().Add(order.GetFD());
        query.Fields().Add(receiver.GetFD());
        if (!Open(query, kControllingReceivers)) return false;
        while (rt::XNext(query.DataSet()) != 0)
            levels.push_back(static_cast<uint16_t>(FldRef_GetShort(FldRef{&receiver})));
    }
    rt::TSimpleQuery query;
    query.Params().Add(controlling.GetFD());
    query.Fields().Add(budget.GetFD());
    query.Fields().Add(order.GetFD());
    query.Fields().Add(receiver.GetFD());
    if (Open(query, kControlledReceivers)) {
        while (rt::XNext(query.DataSet()) != 0) {
            // A level is a row's position among its budget's rows, as the fetched order number is
            // not used; both statements must therefore return their rows in level order.
            const uint16_t kind = static_cast<uint16_t>(FldRef_GetShort(FldRef{&receiver}));
            links_[FldRef_GetLong(FldRef{&budget})].push_back(LevelIn(levels, kind));
        }
    }
    if (!editedReceivers_.empty()) {
        LevelLinks& edited = links_[edited_];
        // The receivers given for the edited budget replace the levels read for it, rather than
        // being appended to them.
        edited.clear();
        for (const uint16_t kind : editedReceivers_) edited.push_back(LevelIn(levels, kind));
    }
    return true;
}

BudgetLinkView ControlledBudgetLinker::GetLinks() {
    // Build appends to links_, so running it again over filled links would double the levels it
    // reads; the test for empty prevents that here.
    if (links_.empty() && !Build()) throw LinkStructureError();
    return BudgetLinkView(links_);
}

void PeriodEndByCode(TDateRec& date, int32_t code) {
    switch (code) {
        case kPeriodWeek: {
            const uint16_t month = date.Month();
            date.AddWeeks(0, 1);
            // A week from 29 January reaches 5 February, is pulled back to 1 February and so ends
            // on 31 January.
            if (date.Month() != month && date.GetDay() != 1) date = TDateRec::FromDMY(1, date.Month(), date.Year());
            break;
        }
        case kPeriodMonth:
        case kPeriodQuarter:
        case kPeriodHalfYear:
            date.AddMonths(MonthsOf(code));
            break;
        case kPeriodYear:
            date.AddYears(1);
            break;
        default:
            break;
    }
    date.AddDays(-1);
}

bool ControlledBudgetLinker::FindControlPeriod(const TDateRec& from, const TDateRec& to) {
    // Cleared first, so a failed lookup leaves no period of an earlier range behind.
    period_.reset();
    if (!header_) header_.emplace(controlling_, 0);
    const int32_t horizon = header_->LoadPeriodTypes();
    const int32_t columns = header_->GetPerTypP();
    TDateRec start;
    start.SetNum(header_->GetDatStart());
    TDateRec horizonEnd = start;
    PeriodEndByCode(horizonEnd, horizon);
    // With a column code of 0, PeriodEndByCode would give the day before start and the walk below
    // would come back to the same start forever.
    if (columns == 0 || horizon == 0) return false;
    while (start.GetDateNum() < horizonEnd.GetDateNum()) {
        TDateRec end = start;
        PeriodEndByCode(end, columns);
        // In a quarter from 1 January with month columns, 10 to 20 February fits the second step,
        // while 25 January to 5 February fits none.
        if (from.GetDateNum() >= start.GetDateNum() && end.GetDateNum() >= to.GetDateNum()) {
            period_.emplace(start, end);
            return true;
        }
        start = end;
        start.AddDays(1);
    }
    return false;
}

TPeriod ControlledBudgetLinker::GetControlPeriod(const TDateRec& from, const TDateRec& to) {
    return FindControlPeriod(from, to) ? *period_ : TPeriod();
}

int64_t ControlledBudgetLinker::SumPlan(int32_t budget, uint32_t line) {
    int32_t budgetValue = budget;
    auto lineValue = static_cast<int32_t>(line);
    // period_ is read without a test, so callers must have had true from FindControlPeriod.
    uint16_t begin = period_->start.GetDateNum();
    uint16_t end = period_->end.GetDateNum();
    int64_t sum = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budgetValue, kTypeInt32);
    MeroFD lineField = DataField("BdjCh_Rcd", &lineValue, kTypeInt32);
    MeroFD beginField = DataField("BdjP_DateB", &begin, kTypeDate);
    MeroFD endField = DataField("BdjP_DateE", &end, kTypeDate);
    MeroFD sumField = *obligations::FieldOf(g_bdjParamTable, "BdjP_Sm");
    // sumField is a copy of the table's field record, so pointing it at the local sum leaves the
    // shared record as it is.
    sumField.storage = &sum;
    rt::TSimpleQuery query;
    for (MeroFD* field : {&budgetField, &lineField, &beginField, &endField}) query.Params().Add(field);
    query.Fields().Add(&sumField);
    if (!Open(query, budget == controlling_ ? kControllingSum : kControlledSums)) return 0;
    int64_t total = 0;
    while (rt::XNext(query.DataSet()) != 0) total += sum;
    return total;
}

int64_t ControlledBudgetLinker::SumControlledPlans(int32_t source, const BudgetLinkView& view, const TDateRec& from,
                                                   const TDateRec& to) {
    if (!FindControlPeriod(from, to)) return 0;
    int64_t total = 0;
    for (const auto& [budget, levels] : links_) {
        if (budget == edited_) continue;
        // A structure that does not map throws out of the loop, and the total gathered so far is
        // lost.
        total += SumPlan(budget, view.MapKey(budget, source));
    }
    return total;
}

int64_t ControlledBudgetLinker::SumControllingPlan(int32_t source, const BudgetLinkView& view, const TDateRec& from,
                                                   const TDateRec& to) {
    if (!FindControlPeriod(from, to)) return 0;
    // The source is passed as the target because, without a second budget, MapKey takes the path
    // as a node of the first and answers in the controlling structure.
    return SumPlan(controlling_, view.MapKey(source, std::nullopt));
}

}  // namespace velta::budget

// A budget controlled by another (its Bdj_Cntr): how the levels of each controlled budget stand in the
// controlling budget's structure, the translation of a line key from one budget to another, the control
// period of an edited period and the two plan sums a plan edit is checked against. Sums are the stored
// BdjP_Sm values (6 decimals); the window scales them to its cells.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "budget_header.h"
#include "full_bdj_rec.h"
#include "period.h"

namespace velta::budget {

constexpr char kLinkStructureError[] = "Ошибка формирования структуры линковки контролируемых бюджетов";
constexpr char kLinkStructureTitle[] = "Внимание";

// Thrown with kLinkStructureError when the links cannot be read or two structures do not map level for
// level; the window shows it and refuses the edit.
class LinkStructureError : public std::runtime_error {
public:
    LinkStructureError() : std::runtime_error(kLinkStructureError) {}
};

// Entry i: the level, in the controlling budget's structure, of the receiver at level i; kAbsentLevel
// when the controlling structure lacks that receiver.
using LevelLinks = std::vector<int32_t>;
constexpr int32_t kAbsentLevel = -1;
using BudgetLinks = std::map<int32_t, LevelLinks>;

class BudgetLinkView {
public:
    explicit BudgetLinkView(const BudgetLinks& links) : links_(&links) {}

    // The records of the node to translate, one per level in level order.
    std::deque<TFullBdjRec>& Path() { return path_; }

    // With a source budget, the path is a node of it and the answer the key of the same node in
    // `target`; without one, the path is a node of `target` and the answer the controlling budget's
    // key. A new budget is a source under the id 0. 0 when the links hold nothing for the target;
    // throws LinkStructureError when a level of one side has no place on the other.
    uint32_t MapKey(int32_t target, std::optional<int32_t> source) const;

private:
    const BudgetLinks* links_;
    std::deque<TFullBdjRec> path_;
};

class ControlledBudgetLinker {
public:
    ControlledBudgetLinker(int32_t controlling, int32_t edited) : controlling_(controlling), edited_(edited) {}

    // The receivers of the edited budget's levels in level order, for a budget not yet saved.
    void SetEditedReceivers(std::vector<uint16_t> receivers) { editedReceivers_ = std::move(receivers); }

    // Reads the links; false when the controlling budget's receivers cannot be read.
    bool Build();
    // Builds the links on first use; throws LinkStructureError when they cannot be built.
    BudgetLinkView GetLinks();
    const BudgetLinks& Links() const { return links_; }

    // The column period of the controlling budget's horizon that holds the whole range; false when none
    // does (outside the horizon, or across two periods). Each range is looked up on its own.
    bool FindControlPeriod(const TDateRec& from, const TDateRec& to);
    // The control period of the range, or two empty dates.
    TPeriod GetControlPeriod(const TDateRec& from, const TDateRec& to);

    // The plans of the controlled budgets other than the edited one on the node of the view's path
    // (a node of `source`) within the range's control period; 0 without one.
    int64_t SumControlledPlans(int32_t source, const BudgetLinkView& view, const TDateRec& from, const TDateRec& to);
    // The controlling budget's plan on that node within the control period; 0 without one.
    int64_t SumControllingPlan(int32_t source, const BudgetLinkView& view, const TDateRec& from, const TDateRec& to);

private:
    // The sum of the budget's plan rows of the line within the control period.
    int64_t SumPlan(int32_t budget, uint32_t line);

    int32_t controlling_;
    int32_t edited_;
    std::vector<uint16_t> editedReceivers_;
    BudgetLinks links_;
    std::optional<TBdjHdr> header_;
    std::optional<TPeriod> period_;
};

// Moves the date to the last day of the period of the code (100 week, 101 month, 102 quarter,
// 103 half-year, 104 year) that starts on it; a week stops at the end of its month.
void PeriodEndByCode(TDateRec& date, int32_t code);

}  // namespace velta::budget

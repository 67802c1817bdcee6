// The checks a budget window runs before it writes a plan amount: the visas set on the budget for the
// user, and the controlling budget's plan on the edited node.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "amount_scale.h"
#include "controlled_linker.h"
#include "field_holders.h"
#include "period.h"

namespace velta::budget {

// A sum for a message, at the accounting decimals.
struct ShownSum {
    ShownSum(const char* name, int64_t value) : field(name, AccountingDecimals()) {
        *static_cast<int64_t*>(field.Storage()) = value;
    }
    MeroFD* FD() { return field.GetFD(); }
    LocFDSum field;
};

constexpr char kVisaForbids[] = "Настройка виз не позволяет редактировать суммы бюджета.";
constexpr char kPlanCheckTitle[] = "Внимание";

// True when a visa of the structure naming the user or one of the user's roles is set on the budget;
// a check that cannot run forbids too.
bool BudgetVisaForbids(int32_t budget, int32_t structure);

// True when the outer period is not empty and holds the inner one.
inline bool PeriodWithin(const TPeriod& inner, const TPeriod& outer) {
    return outer.start.GetDateNum() != 0 && inner.start.GetDateNum() >= outer.start.GetDateNum() &&
           inner.end.GetDateNum() <= outer.end.GetDateNum();
}

// The edited budget's own plans on the node within the control period, the edited cell left out.
using PlannedBesideFn = std::function<int64_t(const TPeriod& control)>;

// Fills the records of the edited node, one per level in level order.
using NodePathFn = std::function<void(std::deque<TFullBdjRec>& path)>;

// True when the controlling plan on the edited node covers the other controlled budgets' plans, the
// edited budget's own beside the cell and the cell's new amount, or when there is no controlling plan;
// otherwise tells the user by how much it is exceeded. The linker's stored sums (6 decimals) are divided
// by the scale, the unit of the other amounts. A link structure that cannot be built is told and
// refuses.
bool ControlCovers(ControlledBudgetLinker& linker, int32_t budget, const NodePathFn& node, const TPeriod& range,
                   const PlannedBesideFn& beside, int64_t scale, int64_t oldSum, int64_t newSum);

}  // namespace velta::budget

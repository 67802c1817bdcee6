/*
 * Decides whether a plan amount may be written. One check looks for a visa in the database; the
 * other weighs the controlling plan against what is already planned plus the new amount. Both
 * refuse in doubt: a statement that fails, a zero scale or an exception blocks the edit.
 */
#include "plan_checks.h"

#include <exception>

#include "Quilmar_statements.h"
#include "amount_scale.h"
#include "field_holders.h"
#include "velta/boxes.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/system_access.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kVisaCheck = sql::Named("checkVisAcc");
constexpr char kControlExceeded[] =
    "Обнаружено превышение контрольной суммы (%D) на %D\nДоступная сумма для корректировки : %D";

}  // namespace

bool BudgetVisaForbids(int32_t budgetId, int32_t structureId) {
    LocFDLong budget("BdjT_Rcd");
    LocFDLong structure("BdjStrT_Rcd");
    LocFDLong user("BdjV_URcd");
    LocFDLong visa("BdjV_Rcd");
    LocFDLong owner("BdjV_URcd");
    LocFDByte role("BdjV_URole");
    FldRef_SetLong(FldRef{&budget}, budgetId);
    FldRef_SetLong(FldRef{&structure}, structureId);
    FldRef_SetLong(FldRef{&user}, static_cast<int32_t>(rt::XSystemInfo().user));
    rt::TSimpleQuery query;
    for (FieldHolder* param : {&budget, &structure, &user}) query.Params().Add(param->GetFD());
    query.Fields().Add(visa.GetFD());
    query.Fields().Add(owner.GetFD());
    query.Fields().Add(role.GetFD());
    // A check that cannot run forbids, as a visa found does.
    if (query.Prepare(kVisaCheck.name, kVisaCheck.text, 1) == 0 || query.Execute() == 0) return true;
    rt::XTop(query.DataSet());
    // Only the presence of a row counts; its values are not read.
    return rt::XNext(query.DataSet()) != 0;
}

bool ControlCovers(ControlledBudgetLinker& linker, int32_t budget, const NodePathFn& node, const TPeriod& range,
                   const PlannedBesideFn& beside, int64_t scale, int64_t oldSum, int64_t newSum) {
    try {
        BudgetLinkView view = linker.GetLinks();
        // The path must be filled before the sums below, which both read the node through this
        // view.
        node(view.Path());
        // Guards the divisions that follow.
        if (scale == 0) return false;
        const int64_t control = linker.SumControllingPlan(budget, view, range.start, range.end) / scale;
        // The division drops the remainder, so a controlling plan of less than one unit of the
        // scale also counts as none.
        if (control == 0) return true;
        // The plans beside the cell are summed over the linker's control period, not over the
        // edited range.
        const int64_t planned = linker.SumControlledPlans(budget, view, range.start, range.end) / scale +
                                beside(linker.GetControlPeriod(range.start, range.end));
        const int64_t available = control - planned;
        // With control 1000 and planned 700, 300 is available: a new sum of 300 leaves 0 and
        // passes, 400 leaves -100 and is refused. An unchanged sum is not subtracted.
        const int64_t left = newSum != oldSum ? available - newSum : available;
        if (left >= 0) return true;
        ShownSum pp1("pp1", left);
        ShownSum pp2("pp2", control);
        ShownSum shownAvailable("pp1", available);
        // The arguments follow the placeholders of the text: the control sum, what is left, what
        // was available.
        rt::XMessBoxStr(kPlanCheckTitle, kControlExceeded, 0, 0, pp2.FD(), pp1.FD(), shownAvailable.FD());
        return false;
    } catch (const LinkStructureError& error) {
        rt::XMessBoxStr(kLinkStructureTitle, error.what(), 0, 0);
        return false;
    } catch (const std::exception&) {
        // Other exceptions refuse as well, but without a message.
        return false;
    }
}

}  // namespace velta::budget

/*
 * A flat request record is turned into calls on the controlled budget linker, and the answers are
 * written back into the same record. The edited budget's receivers are set first, then the links
 * are built, and the node's path is put into that view before either plan sum is asked for. A
 * second routine moves one day number to the end of its period.
 */
#include "control_routines.h"

#include <vector>

#include "controlled_linker.h"
#include "velta/text.h"

namespace velta::test_quilmar {

namespace bdj = budget;

int32_t ControlSums(decl::test_quilmar_control::ControlRequest* request) {
    bdj::ControlledBudgetLinker linker(request->controlling, request->edited);
    std::vector<uint16_t> receivers;
    for (const uint16_t receiver : request->receivers)
        if (receiver != 0) receivers.push_back(receiver);
    linker.SetEditedReceivers(receivers);
    // A structure refusal from the links, the sums or the period becomes answer 0 with its text.
    // Other exceptions pass through.
    try {
        bdj::BudgetLinkView view = linker.GetLinks();
        for (const uint32_t id : request->path) {
            if (id == 0) break;
            bdj::TFullBdjRec record;
            record.id = id;
            // Each element is its own whole ancestry here, as the request carries one id per
            // level.
            record.ancestry = {id};
            view.Path().push_back(record);
        }
        const bdj::TDateRec from = bdj::TDateRec::FromNum(request->from);
        const bdj::TDateRec to = bdj::TDateRec::FromNum(request->to);
        request->controllingSum = linker.SumControllingPlan(request->edited, view, from, to);
        request->controlledSum = linker.SumControlledPlans(request->edited, view, from, to);
        const bdj::TPeriod period = linker.GetControlPeriod(from, to);
        request->periodStart = period.start.GetDateNum();
        request->periodEnd = period.end.GetDateNum();
        return 1;
    } catch (const bdj::LinkStructureError& error) {
        rt::XStrCopy(request->error, error.what(), sizeof request->error - 1);
        return 0;
    }
}

uint16_t PeriodEndOfCode(uint16_t date, int32_t code) {
    // PeriodEndByCode changes the date in place.
    bdj::TDateRec day = bdj::TDateRec::FromNum(date);
    bdj::PeriodEndByCode(day, code);
    return day.GetDateNum();
}

}  // namespace velta::test_quilmar

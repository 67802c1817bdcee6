// The financial-commitments page's own commands.
#pragma once

namespace velta::ardelin {

constexpr int kRepairPaymentGroups = 914;

// Command 914: after the question, the payment groups' sums of every payment order are brought in
// line with the orders' breakdowns; then the window is refreshed.
void RepairPaymentGroupsCommand();

}  // namespace velta::ardelin

// The financial-commitments page of the register window: the period's obligations, edited in
// Brasko's editor, posted, printed and their payment groups repaired.
#pragma once

#include <cstdint>

namespace velta::ardelin {

constexpr int kRepairPaymentGroups = 914;

// Item 318 of the obligations' and payment orders' menus: on a current row with the right to edit,
// or, unless payments are controlled by KEKV (sRubNstRdCont 1 or 3), when nothing of the
// obligation's analytics is paid.
bool ObligationEditOffered(bool current);

}  // namespace velta::ardelin

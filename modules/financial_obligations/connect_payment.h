// Linking a payment document chosen in NORGAI's selection to the obligation being edited: the
// payment joins the obligation's payment group, its breakdowns follow the obligation's unpaid rests,
// and on the user's word its amount covers them.
#pragma once

#include <cstdint>

namespace velta::brasko {

constexpr int kLinkPaymentCommand = 317;

// 1 when a payment was chosen and linked; 0 when the run may not change the obligation, nothing
// was chosen, the chosen payment cannot be read, the user refused, or a write failed (then all of
// the link is rolled back).
// The obligation's list of payments is refilled, with the chosen payment current.
uint8_t ConnectBnkDoc();

}  // namespace velta::brasko

// The payment groups' sums brought in line with the payment documents' own breakdowns, and their
// stale and duplicate rows removed, after a payment document was created or edited.
#pragma once

#include <cstdint>

namespace velta::brasko {

// For the payment document, or for all with 0.
void UpdRfoSm(int32_t payment);

}  // namespace velta::brasko

// Setting a card's analytics sum among the lines of a legal commitment or a financial obligation
// (document 0: the open editor's TFinAnl), the line created when the document has none for the
// card. Non-zero when the line was written.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::keltrin {

uint8_t UB_Anl_SetSm_(int32_t commitment, int64_t card, MeroFD* sum);
// A card the obligation has no line for gets one only when its legal commitment holds the card.
uint8_t FB_Anl_SetSm_(int32_t obligation, int64_t card, MeroFD* sum);

}  // namespace velta::keltrin

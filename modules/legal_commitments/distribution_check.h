// The checks a legal commitment passes before it is saved: its basis-document number, and its KEKV
// and analytic-card distributions against the document sum.
#pragma once

#include <cstdint>

namespace velta::savrel {

constexpr uint32_t kBasisControl = 0x6000002;  // the basis-document combo: its check takes the number too

// 1 accepts; 0 refuses after one message (verbose), or silently with a question taken as no.
// Control 0 checks the whole document, kBasisControl as well; any other skips the number.
int CheckUobDistribution(uint32_t control, uint8_t verbose);

}  // namespace velta::savrel

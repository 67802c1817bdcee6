// The rate of a basis document kept in a foreign currency, asked of the user.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::savrel {

// Asks for the rate of the currency (kept at the rate kind; the rate field holds the document's
// own rate) and converts the sum field into the national currency; true when the user accepted,
// false when the question was cancelled (the sum is then untouched).
bool AskBasisRate(uint8_t currency, uint8_t rateKind, MeroFD* rate, MeroFD* sum);

}  // namespace velta::savrel

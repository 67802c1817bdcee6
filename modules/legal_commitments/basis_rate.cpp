#include "basis_rate.h"

namespace velta::savrel {

// No rate can be given here yet: the question counts as cancelled, so a foreign sum is never
// taken as a national one.
bool AskBasisRate(uint8_t, uint8_t, MeroFD*, MeroFD*) { return false; }

}  // namespace velta::savrel

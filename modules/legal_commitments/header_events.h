// A header control of the commitment form changed: the basis document, its type, the counterparty
// and the two check boxes.
#pragma once

#include <cstdint>

namespace velta::savrel {

// 1 when the change was refused and ends the event (a basis document in the wrong currency).
int UobHeaderChanged(uint32_t control);

}  // namespace velta::savrel

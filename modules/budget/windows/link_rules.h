// The link rules between two analytics kinds, which the budget tree reads from the table AnlAccord.
#pragma once

#include <cstdint>

#include "bdj_ftree_linker.h"

namespace velta::budget {

// Empties `rules`; unless a kind is 0, gives each element of `kindFrom` the elements of `kindTo` it
// admits ("AnlAccordR"; rows naming no element on either side are skipped). False when the
// statement cannot run.
bool ReadAnlAccord(uint16_t kindFrom, uint16_t kindTo, ElementRules& rules);

}  // namespace velta::budget

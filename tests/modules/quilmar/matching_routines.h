// The export entries of the matching routines, which the test module's list takes in.
#pragma once

#include "matching_routines_exports.h"

namespace velta::test_quilmar {

int32_t MatchCards(uint8_t all);
int32_t MatchPlans(uint8_t all);
int64_t ActualiseFirstLevel(int32_t* undo);

}  // namespace velta::test_quilmar

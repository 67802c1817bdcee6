// The analytic-card matching and the level actualisation in TestQuilmarRoutines.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_matching {

// MatchTemplatesToAnlCards with the all flag.
VELTA_PROCEDURE(TestQuilmarRoutines, f_MatchCards_, int32_t(uint8_t all));
// MatchPlanSumsToAnalytics with the all flag.
VELTA_PROCEDURE(TestQuilmarRoutines, f_MatchPlans_, int32_t(uint8_t all));
// ActualiseLevel on level 0 of a window over two levels: level 0 the groups 1 and 2 (under 1) with the
// element 3 under 2, level 1 the group 40 with the element 50. The window holds 700 in its plan column
// under the path whose first chain is (3, 2) and 5 under the full path; the answer is the full path's
// plan afterwards, the count of undo entries into `undo`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ActualiseLevel_, int64_t(int32_t* undo));

}  // namespace velta::decl::test_quilmar_matching

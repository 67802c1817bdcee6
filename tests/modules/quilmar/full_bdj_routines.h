// TestQuilmarRoutines' procedures over the full-budget window: its tree built from a structure and its
// quick view.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_full_bdj {

// A window of the structure builds its tree: 1 when built. `out` gets one line per level
// ("<ids with their ancestries>") and one per entry of the receiver map ("rcv <level> <kind> <name>").
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjTree_,
                int32_t(int32_t structure, int32_t byName, char* out, uint32_t size));
// A window of the structure runs its quick view: what it answered.
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjQuickView_, int32_t(int32_t structure));
// A window of the period type, its period first set to `start`, given the day: its start and end.
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjPeriod_,
                int32_t(int32_t type, uint16_t start, uint16_t date, uint16_t* begin, uint16_t* end));

}  // namespace velta::decl::test_quilmar_full_bdj

namespace velta::test_quilmar {

int32_t FullBdjTree(int32_t structure, int32_t byName, char* out, uint32_t size);
int32_t FullBdjQuickView(int32_t structure);
int32_t FullBdjPeriod(int32_t type, uint16_t start, uint16_t date, uint16_t* begin, uint16_t* end);

}  // namespace velta::test_quilmar

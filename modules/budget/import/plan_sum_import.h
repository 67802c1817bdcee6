// The import of planned sums (database 46): the user picks a budget and a mode in the import dialog;
// each record names an analytics path by its codes at levels 1 to 10 and up to twelve dates with a
// sum each, and adds its sums to the budget's plan of that path and period, or puts them in place.
#pragma once

#include <cstdint>

namespace velta::budget {

enum class PlanImportMode : int32_t { kAdd = 1, kUpdate = 2, kReplace = 3 };

// The import entry's importer: the dialog, then the import into the chosen budget. 0 always; the
// count is the number of plan rows written, 0 when the dialog was cancelled or nothing was saved.
uint16_t ImportBdjPlanSums(void* data, int32_t* count, uint8_t mode);

// The records of the published file into the budget's plan, all written in one transaction once
// the file is read, which reads there what it replaces: in the add mode every sum adds to the stored
// one; in the update mode the file's sums of a stored path and period replace it; the replace mode
// deletes the budget's plan first, and keeps it, saying so in a box, when the file gives no sum. A
// record whose path is not in the budget's analytics, and a date outside every period column, write
// their protocol line. A record the file refuses ends the import with nothing written; a failed
// write or commit keeps nothing and tells the user.
void ImportPlanSums(int32_t budget, PlanImportMode mode, void* data, int32_t* count);

}  // namespace velta::budget

// The seven import layouts' entries, each over the module's own storage: the budget module's three
// (_BDJIMP, _RUBFD07, _RUBFD08) and the four it carries with the estimate and network modules.
#pragma once

#include <vector>

#include "universal_import_layouts.h"
#include "velta/abi/fd.h"

namespace velta::budget {

std::vector<FdHead*> PlannedSumLayoutEntries();           // _BDJIMP, 39 fields
std::vector<FdHead*> LegalObligationLayoutEntries();      // _RUBFD07, 22 fields
std::vector<FdHead*> FinancialObligationLayoutEntries();  // _RUBFD08, 25 fields
std::vector<FdHead*> EstimateLayoutEntries();             // _KSHSIMP
std::vector<FdHead*> EstimateChangeLayoutEntries();       // _KSHCIMP
std::vector<FdHead*> NetworkLayoutEntries();              // _KSHFIMP
std::vector<FdHead*> OlderLayoutEntries();                // _KSH_IMP

// The layouts' fields, which their importers read by name.
obligations::ImportLayout& PlannedSumFields();           // _BDJIMP
obligations::ImportLayout& LegalObligationFields();      // _RUBFD07
obligations::ImportLayout& FinancialObligationFields();  // _RUBFD08

}  // namespace velta::budget

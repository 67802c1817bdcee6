// The import and export layout fields of the estimate module: the organisation-network layout's sums
// (_KSH_IMP) and the layouts of the universal import of estimates (_KSHSIMP) and of estimate
// changes (_KSHCIMP), which the module fills from the import's memory and does not link.
#pragma once

#include <vector>

#include "velta/abi/fd.h"

namespace velta::estimates {

// The 26 sum fields of _KSH_IMP, ended by a null entry: the estimate export negates their values
// when asked to.
MeroFD* const* ImportSumFields();

std::vector<FdHead*> ImportSumEntries();       // _KSH_IMP
std::vector<FdHead*> EstimateLayoutEntries();  // _KSHSIMP, 37 fields
std::vector<FdHead*> ChangeLayoutEntries();    // _KSHCIMP, 43 fields

}  // namespace velta::estimates

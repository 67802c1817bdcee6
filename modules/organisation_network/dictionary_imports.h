// The treasuries and executors: filled from the host's system dictionaries while they are empty,
// and imported from the DBF files of the layouts "SPRDKU.EXT" and "SPRKVV.EXT".
#pragma once

#include <cstdint>
#include <vector>

#include "universal_import_layouts.h"
#include "velta/abi/fd.h"

namespace velta::network {

// Each copies its system dictionary (language 1) when its table has no row; the check and the
// rows share one transaction, so two stations never fill it twice. True when rows were written.
bool FillTreasuries();
bool FillExecutors();

// The user's import of a file: 0 when the question is declined, else 1 (also when the file, its
// layout or the date is missing, or Esc stopped it after the rows written so far).
int ImportTreasuries();
int ImportExecutors();

// The variables of the import layouts' _KSH_IMP fields, and the date form's fields (_KSH_TBL).
std::vector<obligations::LayoutVariable> DictionaryImportVariables();
std::vector<FdHead*> ImportDateFields();

}  // namespace velta::network

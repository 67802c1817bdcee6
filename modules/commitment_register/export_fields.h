// "_RUB_EXP": the report language's variables for the export of legal commitments. The module
// itself does not fill them.
#pragma once

#include <vector>

#include "velta/abi/fd.h"

namespace velta::ardelin {

std::vector<FdHead*> ExportFieldEntries();

}  // namespace velta::ardelin

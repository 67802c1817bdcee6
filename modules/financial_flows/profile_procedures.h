// "_PRF_FUN": the script language's entries of DEZORAV's profile lookups.
#pragma once

#include <vector>

#include "velta/abi/fd.h"

namespace velta::dobrant {

std::vector<FdHead*> ProfileProcedureEntries();

}  // namespace velta::dobrant

// The distribution page's commands 1800 and 1900: the bank statement of the current distribution
// formed after the statement form "KSH\wKshDistrExt", or deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

int KshDistrExtProc(int event, intptr_t argument);
// The statement form's values, for the module's kept values.
std::vector<FdHead*> DistrStatementFields();

// The commands on the distribution (0 none chosen).
void FormBankStatements(int32_t distribution);
void DeleteBankStatements(int32_t distribution);

}  // namespace velta::network

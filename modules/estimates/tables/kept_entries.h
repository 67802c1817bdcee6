// The entries of _KSHKEEP, which the estimate module and the organisation-network module both link:
// the eight estimate tables with their columns, the linking module's further tables with theirs,
// then its variables.
#pragma once

#include <initializer_list>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::estimates {

std::vector<FdHead*> KeptEntries(std::initializer_list<TableDescr*> moreTables,
                                 std::initializer_list<MeroFD*> variables);

}  // namespace velta::estimates

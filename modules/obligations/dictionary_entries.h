// Entries of link-picture dictionaries made from the obligation tables.
#pragma once

#include <initializer_list>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::obligations {

// Each table, then those of its fields not listed yet.
std::vector<FdHead*> TablesWithFields(std::initializer_list<TableDescr*> tables);

}  // namespace velta::obligations

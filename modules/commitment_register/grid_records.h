// The grid records of the register's pages: static data-source lists of KAVUNE, each with its
// grid, task, kind, state words and mark set.
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::ardelin {

using GridRecord = decl::kavune::DsrxList;

// The record of the page (0x2000001 to 0x2000004); the registers page's for another control.
GridRecord& PageGrid(uint32_t page);

}  // namespace velta::ardelin

// The grid records of the register's pages: static data-source lists of KAVUNE, each with its
// grid, task, kind, state words and mark set.
#pragma once

#include "velta/abi/procs/kavune.h"

namespace velta::ardelin {

using GridRecord = decl::kavune::DsrxList;

GridRecord& RegistersGrid();
GridRecord& CommitmentsGrid();
GridRecord& ObligationsGrid();
GridRecord& PaymentsGrid();

}  // namespace velta::ardelin

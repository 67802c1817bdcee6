// LANTEM's org-unit combo: the org units of SOu offered by id over the caller's org-unit cell.
#pragma once

#include "velta/abi/procs/lantem.h"

namespace velta::host {

int ProcCmbOu(int message, uint32_t codeControl, uint32_t nameControl, decl::lantem::OrgUnitComboBlock* block);

}  // namespace velta::host

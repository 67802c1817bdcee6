// The universal import's hook of the organisation network: each record of the import file becomes an
// organisation of KshOrg, updated when its net code and KVK are already there, else inserted.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

// The fields of the import layout (_KSHFIMP), in the dictionary's order.
std::vector<FdHead*> ImportLayoutEntries();

// The run of obligations::RunImportHook: 0 when the user declines the network's deletion a non-zero
// mode asks for, or the run stopped or failed, else 1; the count is of the organisations written.
int32_t ImportFpo(void* script, int32_t* count, uint8_t mode);

}  // namespace velta::network

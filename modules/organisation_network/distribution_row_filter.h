// The row filter the distribution row grid sets and the posting operations read.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

// prmKshKEKV, prmKshKPKV, prmKshOrg, prmKshKDB: 0 takes any; a KEKV takes its sub-codes too.
struct DistrRowFilter {
    int32_t kekv;
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
};
extern DistrRowFilter g_distrFilter;
// Its fields by those names, for the module's kept values.
std::vector<FdHead*> DistrFilterFields();

}  // namespace velta::network

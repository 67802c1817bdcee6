// Stand-ins for the neighbours Brasko calls by name, registered in the host's linker under their
// module names: Molvex's estimate sums (from estimate rows the test seeds), Keltrin's KEKV line
// information and GRIBAL's article dictionary (both read from the database).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/host.h"

namespace velta::test {

struct EstimateRow {
    std::string kpkv;
    std::string kekv;
    int32_t receiver;
    uint8_t fund;  // 0 general, 1 special
    int year;
    int month;
    int64_t sum;   // 6 decimals
};

// The rows KshSumYearOnParams_ sums; cleared when the fakes are registered.
std::vector<EstimateRow>& EstimateRows();

void RegisterNeighbourFakes(host::Host& host);

}  // namespace velta::test

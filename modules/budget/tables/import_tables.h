// The host's tables that the obligation imports hold open besides the obligation library's: the
// accounting objects (SOu) and the contracts under execution (DogIsp), with the fields the imports read.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

struct SOuRecord {
    int32_t rcd;
    int32_t cdSte;
    char nm[TextBytes(100)];
    int32_t cdTou;
    int32_t flg;
};

struct DogIspRecord {
    int32_t rcd;
    char num[TextBytes(30)];
    char outNum[TextBytes(30)];
    uint16_t dtDogIs;
    int64_t sym;
    int32_t ptn;
    int32_t krtCd;  // the contract's card
};

extern SOuRecord g_sOu;
extern DogIspRecord g_dogIsp;

extern TableDescr g_sOuTable;
extern TableDescr g_dogIspTable;

}  // namespace velta::budget

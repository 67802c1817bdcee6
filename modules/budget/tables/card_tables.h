// AnlCard: the analytic cards, as far as the matching of structures to cards draws their record numbers.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

struct AnlCardRecord {
    int32_t rcd;
    char cd[TextBytes(8)];
    char nmS[TextBytes(20)];
    char nm[TextBytes(50)];
    int32_t numLvl;
};

extern AnlCardRecord g_anlCard;
extern TableDescr g_anlCardTable;

}  // namespace velta::budget

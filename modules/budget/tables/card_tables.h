// AnlCard: the analytic cards, as far as the matching of structures to cards draws their record numbers;
// A_AnlStr2: the receiver-order dialog's rows.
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

namespace velta::budget {

// A_AnlStr2: the receiver-order dialog's rows, one per receiver at its position.
struct AnlStr2Record {
    uint8_t iteration;
    uint8_t nmr;
    uint16_t cd;
    char nm[TextBytes(50)];
    uint8_t flag;
};

extern AnlStr2Record g_anlStr2;
extern TableDescr g_anlStr2Table;

}  // namespace velta::budget

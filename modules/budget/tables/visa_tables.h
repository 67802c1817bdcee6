// The visas of budget structures (BdjVisaDepend: a visa, its owner visa and the user or role it
// belongs to) and the visas set on budgets (BdjVisaMarks).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::budget {

struct BdjVisaDependRecord {
    int32_t rcd;
    int32_t strRcd;
    int32_t own;
    int32_t uRcd;
    uint8_t uRole;  // 0 a user, 1 a role
};
struct BdjVisaMarksRecord {
    int32_t rcd;
    int32_t bdjRcd;
    uint8_t visa;
};

extern BdjVisaDependRecord g_bdjVisaDepend;
extern BdjVisaMarksRecord g_bdjVisaMarks;
extern TableDescr g_bdjVisaDependTable;
extern TableDescr g_bdjVisaMarksTable;

}  // namespace velta::budget

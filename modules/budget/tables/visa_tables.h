// The visas of budget structures (BdjVisaDepend: a visa, its owner visa and the user or role it
// belongs to) and the visas set on budgets (BdjVisaMarks).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

struct BdjVisaDependRecord {
    int32_t rcd;
    int32_t strRcd;
    int32_t uRcd;
    int32_t uRole;  // 0 a user, 1 a role
    int32_t own;    // 0 a highest visa
    char cd[TextBytes(50)];
    char addInfo[TextBytes(255)];
};
struct BdjVisaMarksRecord {
    int32_t bdjRcd;
    int32_t rcd;
    int8_t visa;
    char addInfo[TextBytes(255)];
};

extern BdjVisaDependRecord g_bdjVisaDepend;
extern BdjVisaMarksRecord g_bdjVisaMarks;
extern TableDescr g_bdjVisaDependTable;
extern TableDescr g_bdjVisaMarksTable;

}  // namespace velta::budget

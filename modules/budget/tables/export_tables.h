// BdjXML: the budget as the host's reports read it, one row per tree node and period, the rows of a
// workstation under its export key.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

constexpr int kExportPathLevels = 20;

struct BdjXmlRecord {
    int32_t rcd;
    char cd[kExportPathLevels][TextBytes(50)];
    char nm[kExportPathLevels][TextBytes(50)];
    char st[kExportPathLevels][TextBytes(255)];
    int64_t plan;
    int64_t fact;
    int64_t factO;
    int64_t delt;
    int16_t year;
    uint16_t monthB;
    uint16_t monthE;
};

extern BdjXmlRecord g_bdjXml;
extern TableDescr g_bdjXmlTable;

}  // namespace velta::budget

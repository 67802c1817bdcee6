// The table registry of the catalogue (RstDb, RstDbId, RstDbUse) and the firms' file (Firm) as the
// library declares them, and what the structure conversion reads from them: each table identifier's
// kind, description file, parent and usage mask, and the firms that have a DSN file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::penrook {

// The registry's records, in the static storage of its descriptors. RstDb and RstDbUse share
// RstDb_Rcd.
struct RegistryRecord {
    int16_t rcd = 0;
    uint8_t cdBpr = 0;
    uint8_t type = 0;
    int32_t parent = 0;
    uint8_t mode = 0;
    uint8_t nsTable = 0;
    char name[TextBytes(50)] = {};
    int32_t cdSpr = 0;
    uint8_t ind = 0;
    char respFio[TextBytes(50)] = {};
    uint8_t lawCd = 0;
    int32_t flg = 0;
};
struct RegistryIdRecord {
    int32_t idRcd = 0;
    int16_t rst = 0;
    char id[TextBytes(14)] = {};
    char pic[TextBytes(16)] = {};
    int32_t startRcd = 0;
    int32_t param1 = 0;
    char where[TextBytes(512)] = {};
    char request[TextBytes(32)] = {};
};
inline constexpr size_t kUsageBytes = 128;
struct RegistryUseRecord {
    uint8_t mode[kUsageBytes] = {};
    uint8_t copy[kUsageBytes] = {};
};

RegistryRecord& RstDbRecord();
RegistryIdRecord& RstDbIdRecord();
RegistryUseRecord& RstDbUseRecord();
int32_t& FirmRcd();

TableDescr* RstDb();
TableDescr* RstDbId();
TableDescr* RstDbUse();
TableDescr* Firm();

// The usage mask of a table: bit n-1 for firm n; every byte 0xFF stands for every firm.
inline constexpr size_t kMaskBytes = 255;
using UsageMask = std::array<uint8_t, kMaskBytes>;

struct TableInfo {
    uint8_t type = 0;
    std::string pic;
    int32_t parent = 0;
    UsageMask mask{};
    TableDescr* base = nullptr;
};

// By table identifier, compared byte-wise.
using TableMap = std::map<std::string, TableInfo>;
TableMap& Tables();

// Fills Tables() from the registry; -1 (the map untouched) when one of its tables does not open.
int ReadTableRegistry();
// Frees every table description built and empties Tables().
void FreeTableDescrs();
// The firms of Firm whose "QZSRV:DOS\firm_nnn.dsn" exists; none when Firm does not open.
std::set<unsigned> FirmsWithDsnFile();

}  // namespace velta::penrook

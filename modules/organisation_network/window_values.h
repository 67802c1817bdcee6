// The values the main window sets for its run, which its grids' statements read by name, and the
// module state block the host keeps between runs.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::network {

struct WindowValues {
    int32_t station;                    // prmKshStation
    int32_t myNetCode;                  // prmKshMyNetCd
    char myNetCodeText[TextBytes(10)];  // prmKshSelKRK
    uint8_t language;                   // prmKshCdLng, prmCdLng
    int32_t groupShown;                 // prmOrgIDGrp: 0 all groups
    int32_t site;                       // prmOrgCdSte
    int32_t siteAll;                    // prmOrgCdSte_all
    int32_t allSites;                   // 1 outside multi-site mode
    uint8_t followGroup;                // prmOrgShowGrp
    uint8_t showClosed;                 // prmOrgShowDel
    uint8_t bankExport;                 // sKshExpBnkK
    uint8_t codePage;                   // sKshExpCP
    int32_t selection;                  // prmSprSign
    char selectionName[TextBytes(50)];  // sKshSprSign
    uint8_t levelRule;                  // sKshExpSwich2: 0 the fund manager's degree, else the own
    uint8_t districtName;               // sKshExpSwich3: 1 writes the treasury's name
    int32_t documentRcd;                // prmKshDocRcd
    uint16_t periodFirst, periodLast;
    int32_t firstCells[2];  // the grids' saved-settings cells, aligned copies of the state block's
    int32_t secondCells[2];
};
extern WindowValues g_window;

// The fields of the values, by name.
MeroFD* WindowField(const char* name);
// The export settings of distributions, for the module's kept values.
std::vector<FdHead*> ExportSettingEntries();

// The 47 bytes QUENTAR keeps for the module; only these bytes are the module's.
#pragma pack(push, 1)
struct NetworkState {
    uint8_t unused0[2];
    uint8_t firstCells[2][4];  // the grids' first saved-settings cells: organisations, distributions
    uint8_t unused10[8];
    uint8_t secondCells[2][4];
    uint8_t unused26[8];
    uint8_t followGroup;
    uint8_t unused35[4];
    uint8_t showClosed;
    uint8_t bankExport;
    uint8_t codePage;
    int32_t selection;
    uint8_t unused46;
};
#pragma pack(pop)
static_assert(sizeof(NetworkState) == 47);
extern NetworkState g_state;

// The window's values from the state block, and back.
void RestoreWindowState();
void SaveWindowState();

}  // namespace velta::network

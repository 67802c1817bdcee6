// The network export form "KSH\wKshChanHis": its caption follows the export chosen.
#pragma once

#include <cstdint>

namespace velta::network {

enum ExportMode : uint8_t { kNetworkExport = 1, kChangeExport = 2 };
// The export the page's commands run (1 network, 2 changes).
extern uint8_t g_exportMode;

// The form's handler: before display its caption is that of the export; 0 always.
int KshChanHisProc(int event, intptr_t argument);

}  // namespace velta::network

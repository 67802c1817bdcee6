// The network export form "KSH\wKshChanHis": its caption follows the export chosen.
#pragma once

#include <cstdint>

namespace velta::network {

enum ExportMode : uint8_t { kNetworkExport = 1, kChangeExport = 2 };
// The export the page's commands run (1 network, 2 changes).
extern uint8_t g_exportMode;

// The form's handler: before display its caption is that of the export; 0 always.
int KshChanHisProc(int event, intptr_t argument);

// The export form for that export, over the server's date and the files' preset names; true on OK.
bool RunExportForm(ExportMode mode);
// The institutions import's date form "KSH\wKshOrgExNst"; true on OK.
bool RunImportDateForm();

}  // namespace velta::network

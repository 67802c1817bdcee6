// The exports of the pending changes (command 1600) and of the history of accepted changes (1700):
// the network files as in the network export, then the correction files of organisations and links.
#pragma once

#include <cstdint>

#include "network_files_io.h"

namespace velta::network {

// The accepted organisation as a correction record of that kind, dated with the server's date;
// 1 written, 0 when it is not found or not written.
int KshFillOrgExp(int32_t organisation, int8_t kind, const LayoutWriter& writer);
// The pending links of the budget kind's table as _FMRGCOR: 1 written, 0 failed.
int KshExpLinkCor(const char* directory);

// 1 done (also when the directory choice is cancelled), -1 no KVK given, 0 when the form was
// cancelled or a correction file failed.
int KshExportChanges();
int KshExportChangeHistory();

}  // namespace velta::network

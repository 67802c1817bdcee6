// The DBF export of the marked distributions into distribution files (VDD), by the export settings.
#pragma once

namespace velta::network {

// 1 after a finished or refused run; 0 when a folder or file cannot be made or written, or the
// layout cannot be loaded.
int KshDistrExportVdd();

}  // namespace velta::network

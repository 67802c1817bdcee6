// The DBF import of a distribution file (VDD) into distribution headers and rows.
#pragma once

namespace velta::network {

// 0 when the user declines the import, else 1.
int KshDistrImportVdd();

}  // namespace velta::network

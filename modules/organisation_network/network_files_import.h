// The imports of the network files: the institutions (KSHORG with its companion FMEREGA) into the
// accepted organisations, and the corrections (_FPOCOR, _FMRGCOR) into pending rows and links.
#pragma once

namespace velta::network {

// 0 when the user leaves the date form or declines the question, else 1.
int KshImportInstitutions();
// 1; with pending changes only their message. A file that is not there is passed over.
int KshImportCorrections();

}  // namespace velta::network

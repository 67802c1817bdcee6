// The structure conversion of the catalogue's tables: each table the registry names is brought to
// the structure its description file gives, or created, in the general data and in every firm that
// has a DSN file, on a worker beside the table update dialog (template 103).
#pragma once

#include <cstdint>
#include <string>

namespace velta::penrook {

// Converts the registry's tables of one database (firm 0: the general data) of the root; false
// when a table was not converted or created (after its box).
bool ConvertTable(const std::string& rootFolder, unsigned firm);

// The worker of OnlyConvert and ConvertBases over the root folder: ends the dialog with the
// connection's code, -1 when the registry was not read, 1002 when a table was not described,
// converted or created, else 0.
void ConvertWorker(const std::string& rootFolder);

intptr_t ConvertDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace velta::penrook

// The rebuild of the server objects of every firm whose DSN file lies in a folder, on a worker
// beside the table update dialog (template 103).
#pragma once

#include <cstdint>
#include <string>

namespace velta::penrook {

// The firm number of a DSN file name: the decimal digits after "FIRM_" (0 when there are none).
unsigned FirmOfDsnFile(const std::string& fileName);

// The worker of UpdateSQLObjects over the folder of ROOT.DSN and the FIRM_nnn.DSN files: ends the
// dialog with the connection's code, 1002 when a firm's objects were not all rebuilt (after its
// box and the other firms), else 0.
void SqlObjectsWorker(const std::string& dsnFolder);

intptr_t SqlObjectsDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace velta::penrook

// Emptying the platform's two registry table files of the root, after the general catalogue and
// every firm's are connected; on a worker beside the table update dialog (template 103).
#pragma once

#include <cstdint>
#include <string>

namespace velta::penrook {

// 0 when the file was emptied or does not exist; -1 when it holds no table file or its rows stay.
int ClearTableFile(const std::string& path);

// The worker of ClearTables over the root folder: ends the dialog with the connection's code, 1002
// when a file was not emptied (after its box and the other file), else 0.
void ClearTablesWorker(const std::string& rootFolder);

intptr_t ClearDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace velta::penrook

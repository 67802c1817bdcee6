// The dialog procedures of the long operations and the login: the transfer dialog (template 9) of
// the store and drop, which holds its worker while it asks whether to cancel, and of the load, which
// lets it run on; the table update dialog (template 103); the DBA login (102 or 104).
#pragma once

#include <cstdint>

namespace velta::penrook {

inline constexpr int kTransferDialog = 9;
inline constexpr int kRussianLoginDialog = 102;
inline constexpr int kUkrainianLoginDialog = 104;
// Controls of the transfer dialog.
inline constexpr int kCurrentText = 1005;
inline constexpr int kTableBar = 1002;
inline constexpr int kOverallBar = 1003;
inline constexpr int kCancelButton = 2;

inline constexpr int kTableUpdateDialog = 103;
// Controls of the table update dialog.
inline constexpr int kFirmText = 1004;
inline constexpr int kTableText = 1005;
inline constexpr int kOperationLabel = 1006;
inline constexpr int kTableLabel = 1007;
inline constexpr int kTableUpdateBar = 1008;

intptr_t StoreDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t LoadDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The texts of a table update dialog: its caption and its two labels.
struct TableUpdateTexts {
    const char* caption;
    const char* operation;
    const char* table;
};
// What every table update dialog does: its texts when it opens, its end on the worker's message.
intptr_t TableUpdateDialog(void* dialog, uint32_t message, uintptr_t wParam, const TableUpdateTexts& texts);
intptr_t DbaLoginDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The library's text in the language of the working state.
const char* Localised(const char* russian, const char* ukrainian);

}  // namespace velta::penrook

/*
 * Empties two fixed table files in the root's DAT folder and reports through the shared progress
 * dialog. The worker waits for the dialog, connects from root.dsn, runs over the firms' DSN files
 * and only then opens the tables. A file that fails gets a box and the loop goes on, so the
 * dialog's code is settled after both were tried.
 */
#include "table_clear.h"

#include <filesystem>

#include "boxes.h"
#include "catalogue_connection.h"
#include "long_operation.h"
#include "paths.h"
#include "platform_tables.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

std::string UnderRoot(const std::string& root, const char* part) {
    const bool separated = !root.empty() && (root.back() == '\\' || root.back() == '/');
    return root + (separated ? "" : "\\") + part;
}

}  // namespace

int ClearTableFile(const std::string& path) {
    const std::filesystem::path file = ResolvePath(path);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return 0;
    const HeldBase table(DmBaseFromFile(file.string(), 1));
    if (!table) return -1;
    if (BaseOpen(table.get(), kOpenFileToClear) == 0) return -1;
    XDeleteAll(table.get());
    // The outcome is judged by what the table still holds, as the delete call's own result is not
    // looked at.
    return XNotEmpty(table.get()) == 0 ? 0 : -1;
}

void ClearTablesWorker(const std::string& rootFolder) {
    if (!WaitForStart()) return;
    if (const int connected =
            ConnectFromDsnFile(ProgressDialog(), UnderRoot(rootFolder, "Dos\\root.dsn"), UnderRoot(rootFolder, "Dat"));
        connected != kDone)
        return EndProgress(connected);
    ForEachFirmDsn(ProgressDialog(), rootFolder);
    bool failed = false;
    for (const char* file : {"MDBASES.DT", "SDBDCL.DT"}) {
        ShowProgressText(kFirmText, "Root");
        ShowProgressText(kTableText, file);
        const std::string path = UnderRoot(UnderRoot(rootFolder, "DAT"), file);
        if (ClearTableFile(path) != 0) {
            ShowBox("Ошибка очистки таблицы " + path, "Ошибка", kBoxIconError);
            failed = true;
        }
    }
    EndProgress(failed ? kMissingOrNotCreated : kDone);
}

intptr_t ClearDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return TableUpdateDialog(dialog, message, wParam,
                             {Localised("Очистка таблиц", "Очищення таблиць"),
                              Localised("Очистка таблиц предприятия:", "Очищення таблиць підприємства:"),
                              Localised("Таблица:", "Таблиця:")});
}

}  // namespace velta::penrook

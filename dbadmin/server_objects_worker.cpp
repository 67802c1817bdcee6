/*
 * Rebuilds the SQL objects of each firm that has a DSN file in one folder, while a dialog shows
 * the progress. The worker waits for the dialog, connects to the general database, sets the
 * catalogue aliases, then connects and rebuilds firm after firm. A failed general connection ends
 * the run at once, whereas a failed firm is only remembered and decides the final code.
 */
#include "server_objects_worker.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "boxes.h"
#include "catalogue_connection.h"
#include "long_operation.h"
#include "paths.h"
#include "platform_binding.h"
#include "profile.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "server_objects.h"
#include "text_search.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr unsigned kLastFirm = 999;
constexpr std::string_view kFirmPrefix = "FIRM_";
constexpr size_t kFirmDigits = 3;

// The last character stays even if it is a separator, so "/" remains "/" and does not become
// empty.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

// The folder that holds the given one ("C:\VELTA" for "C:\VELTA\DOS").
std::string ParentFolder(const std::string& folder) {
    const size_t cut = folder.find_last_of("\\/");
    // A separator at position 0 is kept, so the parent of "/DOS" is "/"; a path without separators
    // has the parent ".".
    return cut == std::string::npos ? std::string(".") : folder.substr(0, cut == 0 ? 1 : cut);
}

}  // namespace

unsigned FirmOfDsnFile(const std::string& fileName) {
    const char* firm = XStrStrNoCase(fileName.c_str(), kFirmPrefix.data());
    if (firm == nullptr) return 0;
    unsigned number = 0;
    for (size_t i = 0; i < kFirmDigits; ++i) {
        const char digit = firm[kFirmPrefix.size() + i];
        // The terminating zero also ends the loop, so a short name is not read past its end:
        // "FIRM_12.DSN" stops at the dot and gives 12.
        if (digit < '0' || digit > '9') break;
        number = number * 10 + static_cast<unsigned>(digit - '0');
    }
    return number;
}

void SqlObjectsWorker(const std::string& dsnFolder) {
    if (!WaitForStart()) return;
    const std::string folder = WithoutTrailingSeparators(dsnFolder);
    const std::string root = ParentFolder(folder);
    WorkingState& state = State();
    // Must precede the connection below, which is given this path; a path already set is kept.
    if (state.dataPath.empty()) state.dataPath = root + "\\DAT";
    if (const int connected = ConnectFromDsnFile(ProgressDialog(), folder + "\\ROOT.DSN", state.dataPath);
        connected != kDone)
        return EndProgress(connected);
    // The rebuild opens its text query through QZSRV and the DSN files through QZDAT, so both must
    // be set before the first firm.
    for (const char* alias : {"QZSRV", "QZDAT"}) g_meroAliasService->SetAlias(alias, root.c_str());
    const std::vector<std::filesystem::path> files = MatchFiles(folder + "\\FIRM_*.dsn");
    StartProgressBar(kTableUpdateBar, static_cast<int>(files.size()));
    MoveProgressBar(kTableUpdateBar, 0);
    bool failed = false;
    for (size_t done = 0; done < files.size(); ++done) {
        const std::string name = files[done].filename().string();
        const std::string dsnFile = folder + "\\" + name;
        ShowProgressText(kFirmText, name);
        const int dialect = DialectOfKind(Profile::Read(files[done]).Value("DRIVER", "DRIVER", "-"));
        // Firm 0 means the general database to the rebuild, so a name without digits must not get
        // through here.
        if (const unsigned firm = FirmOfDsnFile(name); firm >= 1 && firm <= kLastFirm) {
            // The connection comes first because the rebuild looks up the firm's existing ODBC
            // handle and does not open one itself.
            const bool rebuilt = ConnectFirmDsn(ProgressDialog(), dsnFile) == kDone &&
                                 s_UpdateSQLSrvObjectsFull(root, dialect, firm, 0, true) == kObjectsRebuilt;
            if (!rebuilt) {
                ShowBox("Не удалось обновить SQL объекты предприятия " + name, "Ошибка", kBoxIconError);
                failed = true;
            }
        }
        MoveProgressBar(kTableUpdateBar, static_cast<int>(done + 1));
    }
    EndProgress(failed ? kMissingOrNotCreated : kDone);
}

intptr_t SqlObjectsDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return TableUpdateDialog(dialog, message, wParam,
                             {"Обновление SQL объектов", "Обновление SQL объектов предприятия:", "Таблица:"});
}

}  // namespace velta::penrook

// The table transfer exports built so far, and the switch to Ukrainian texts.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "boxes.h"
#include "exports.h"
#include "long_operation.h"
#include "paths.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "table_drop.h"
#include "translation.h"
#include "working_state.h"

namespace {

using velta::penrook::Guarded;
using velta::penrook::kMissingOrNotCreated;

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// A path the caller gave relative to the current directory, made absolute before the export
// changes it.
std::string Absolute(const char* path) {
    const std::filesystem::path resolved = velta::penrook::ResolvePath(TextOf(path));
    std::error_code error;
    return resolved.is_absolute() || resolved.empty() ? TextOf(path)
                                                      : std::filesystem::absolute(resolved, error).string();
}

// The first steps of every transfer export: the DSN file must exist (a box otherwise); the paths
// are taken, and the private folder, which stands for the system's temporary folder, becomes the
// current directory.
bool PrepareTransfer(const char* dsnFile, const char* platformDir) {
    std::error_code error;
    if (dsnFile == nullptr || !std::filesystem::is_regular_file(velta::penrook::ResolvePath(dsnFile), error)) {
        velta::penrook::ShowBox("Файл " + TextOf(dsnFile) + " не найден!", "Ошибка", velta::kBoxIconError);
        return false;
    }
    auto& state = velta::penrook::State();
    state.dsnFilePath = Absolute(dsnFile);
    state.platformDir = Absolute(platformDir);
    const std::filesystem::path temporary = velta::penrook::PrivateFolder();
    if (!temporary.empty()) std::filesystem::current_path(temporary, error);
    return true;
}

}  // namespace

int BaseDropEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
               const char* caption, const char* dbaUser, const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        if (!PrepareTransfer(dsnFile, platformDir)) return kMissingOrNotCreated;
        auto& state = velta::penrook::State();
        state.dialogCaption = TextOf(caption);
        state.dataPath = TextOf(dataPath);
        state.storeFolder = TextOf(folder);
        state.dbaUser = TextOf(dbaUser);
        state.dbaPassword = TextOf(dbaPassword);
        velta::penrook::Gate().Reset();
        return velta::penrook::RunLongOperation(owner, velta::penrook::kTransferDialog, velta::penrook::StoreDialogProc,
                                                velta::penrook::DropCatalogueTables);
    });
}

int SSetTranslete() {
    return Guarded(0, [] {
        velta::penrook::SwitchToUkrainian();
        return 1;
    });
}

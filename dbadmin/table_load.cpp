/*
 * Copies table files row by row into server tables of the same name. LoadTableFiles lists the
 * folder, keeps the overall bar and stops at the first file that fails or on Cancel; LoadFile
 * handles one file with a source and a destination built from the same path. The destination is
 * committed only after the last row, so every return before that abandons the rows already
 * inserted. LoadWorker takes its arguments from the working state and ends the dialog with the
 * resulting code.
 */
#include "table_load.h"

#include <cstdio>

#include "boxes.h"
#include "connect_params.h"
#include "long_operation.h"
#include "paths.h"
#include "platform_tables.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "velta/abi/ascii_case.h"
#include "velta/module.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr int kWhole = 100;
// The platform environment's variable that a load of table files sets to 0 first.
constexpr uint32_t kTableLoadVariable = 20;

enum class Loaded { Whole, Failed, Cancelled };

Loaded NotCreated() {
    ShowBox("Ошибка создания таблицы", "Ошибка", kBoxIconError);
    return Loaded::Failed;
}

// A row not copied: the native code as "%08x" titled with the file's name.
Loaded RowRefused(uint32_t code, const std::string& fileName) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", code);
    ShowBox(text, fileName, kBoxIconError);
    return Loaded::Failed;
}

Loaded LoadFile(const std::string& dataPath, const std::filesystem::path& path) {
    const std::string fileName = path.filename().string();
    // One file gives two descriptions because the destination is then pointed at the data path and
    // made a server table, while the source must keep the file's own path.
    const HeldBase source(DmBaseFromFile(path.string(), 1));
    const HeldBase destination(DmBaseFromFile(path.string(), 1));
    if (!source || !destination) return NotCreated();
    BaseSetFile(destination.get(), dataPath + "\\" + fileName);
    XSetOption(destination.get(), kStorageServerTable);
    // The short circuit keeps the order: nothing is created on the server when the source does not
    // open.
    if (BaseOpen(source.get(), kOpenTransferSource) == 0 || BaseCreate(destination.get(), kCreateLoadDestination) == 0)
        return NotCreated();
    TableProgress progress(fileName, XNotEmpty(source.get()));
    XTop(source.get());
    for (int64_t done = 0; XNext(source.get()) != 0; ++done) {
        if (!Gate().MayGoOn()) return Loaded::Cancelled;
        progress.BeforeRecord(done);
        XStepBack(destination.get());
        if (!CopyRecordImage(destination.get(), source.get()) || XInsert(destination.get()) == 0)
            return RowRefused(FmtLastError(), fileName);
    }
    if (BaseCommit(destination.get()) == 0) return RowRefused(FmtLastError(), fileName);
    return Loaded::Whole;
}

}  // namespace

int LoadTableFiles(const std::string& dataPath, const std::string& folder, const std::string& filter) {
    // The braces zero the value, so only the type has to be set.
    Variant zero{};
    zero.type = kVariantInteger;
    rt::g_meroEnv->SetVariable(kTableLoadVariable, &zero);
    const std::vector<std::filesystem::path> files = MatchFiles(folder + "\\*.dt");
    // At least 1, because it is a divisor below.
    const int total = files.empty() ? 1 : static_cast<int>(files.size());
    StartProgressBar(kOverallBar);
    MoveProgressBar(kOverallBar, 0);
    // Asked once but judged only at the first file that passes the filter, so a folder with no
    // such file ends with kDone even without a connection.
    const bool connected = CatalogueConnection(dataPath) != nullptr;
    int begun = 0;
    for (const std::filesystem::path& path : files) {
        if (!Gate().MayGoOn()) return kCancelled;
        const std::string fileName = path.filename().string();
        ShowProgressText(kCurrentText, fileName);
        MoveProgressBar(kTableBar, 0);
        // Counts the files before this one, those the filter passes over included: the second of 4
        // shows 1 * 100 / 4 = 25.
        MoveProgressBar(kOverallBar, begun * kWhole / total);
        ++begun;
        // The filter is compared with the whole file name, extension included.
        if (!filter.empty() && !ascii::SameName(fileName, filter)) continue;
        if (!connected) return kMissingOrNotCreated;
        StartProgressBar(kTableBar);
        switch (LoadFile(dataPath, path)) {
            case Loaded::Whole:
                break;
            case Loaded::Failed:
                return kMissingOrNotCreated;
            case Loaded::Cancelled:
                return kCancelled;
        }
    }
    return kDone;
}

void LoadWorker() {
    if (!WaitForStart()) return;
    const WorkingState& state = State();
    EndProgress(LoadTableFiles(state.dataPath, state.loadFolder, state.loadFileFilter));
}

}  // namespace velta::penrook

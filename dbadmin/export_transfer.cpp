// The table transfer exports, the rebuild of the server objects, the structure conversion, and the
// switch to Ukrainian texts.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "boxes.h"
#include "broker_credentials.h"
#include "catalogue_connection.h"
#include "exports.h"
#include "long_operation.h"
#include "paths.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "server_objects_worker.h"
#include "table_clear.h"
#include "table_conversion.h"
#include "table_drop.h"
#include "table_load.h"
#include "table_store.h"
#include "translation.h"
#include "velta/system_access.h"
#include "working_state.h"

namespace {

using velta::penrook::Guarded;
using velta::penrook::kMissingOrNotCreated;

// Null becomes the empty text, since a std::string may not be built from a null pointer.
std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// A path the caller gave relative to the current directory, made absolute before the export
// changes it.
std::string Absolute(const char* path) {
    const std::filesystem::path resolved = velta::penrook::ResolvePath(TextOf(path));
    std::error_code error;
    // A path already absolute keeps the caller's own spelling, not the resolved form. An empty one
    // stays empty, so an unset path does not turn into the current directory.
    return resolved.is_absolute() || resolved.empty() ? TextOf(path)
                                                      : std::filesystem::absolute(resolved, error).string();
}

// The first steps of every transfer export: the DSN file must exist (a box otherwise); the paths
// are taken, and the private folder, which stands for the system's temporary folder, becomes the
// current directory.
bool PrepareTransfer(const char* dsnFile, const char* platformDir) {
    std::error_code error;
    // Null is tested first. The error_code form does not throw, so a path that can't be examined
    // counts as not found, as does a folder.
    if (dsnFile == nullptr || !std::filesystem::is_regular_file(velta::penrook::ResolvePath(dsnFile), error)) {
        velta::penrook::ShowBox("Файл " + TextOf(dsnFile) + " не найден!", "Ошибка", velta::kBoxIconError);
        return false;
    }
    auto& state = velta::penrook::State();
    // Both paths must be made absolute before the directory changes below, or a relative one would
    // then point into the private folder. A missing DSN file has returned by now, leaving the
    // earlier paths in the state.
    state.dsnFilePath = Absolute(dsnFile);
    state.platformDir = Absolute(platformDir);
    const std::filesystem::path temporary = velta::penrook::PrivateFolder();
    // Without a private folder the directory stays as it is. A change that fails does not throw,
    // and the transfer goes on from the old directory.
    if (!temporary.empty()) std::filesystem::current_path(temporary, error);
    return true;
}

// The credentials each taken when given, else empty.
void TakeCredentials(const char* dbaUser, const char* dbaPassword) {
    // The state outlives the call, so a null here also wipes the user or password an earlier
    // export left.
    velta::penrook::State().dbaUser = TextOf(dbaUser);
    velta::penrook::State().dbaPassword = TextOf(dbaPassword);
}

// The store's and load's common road: the DSN file made sure of, the inputs taken, the catalogue
// connected before the dialog (its code answered when that fails), then the worker beside the
// transfer dialog.
struct Transfer {
    // The pointers are borrowed from the export's caller and good for the length of that call;
    // what the worker needs later is copied into the state.
    void* owner;
    const char* dsnFile;
    const char* dataPath;
    const char* folder;
    const char* platformDir;
    const char* caption;
};

// The inputs taken; false when the DSN file is missing (told in a box).
bool TakeInputs(const Transfer& transfer, bool load) {
    // Taken as absolute before the private folder becomes current.
    const std::string folder = Absolute(transfer.folder);
    // On failure the caption, data path and folders in the state stay those of the earlier call.
    if (!PrepareTransfer(transfer.dsnFile, transfer.platformDir)) return false;
    auto& state = velta::penrook::State();
    state.dialogCaption = TextOf(transfer.caption);
    state.dataPath = TextOf(transfer.dataPath);
    (load ? state.loadFolder : state.storeFolder) = folder;
    // Reset after the inputs are in place and before a worker can start, so no earlier run's gate
    // state carries over.
    velta::penrook::Gate().Reset();
    return true;
}

int ConnectCatalogue(void* owner) {
    // The paths come from the state, so TakeInputs must have run. The DSN path there is absolute
    // and still holds after the change of directory.
    const auto& state = velta::penrook::State();
    return velta::penrook::ConnectFromDsnFile(owner, state.dsnFilePath, state.dataPath);
}

int RunWorker(const Transfer& transfer, bool load, void (*worker)()) {
    // `load` picks the dialog procedure and the worker comes separately, so callers must keep the
    // two in step: true with LoadWorker, false with StoreWorker.
    return velta::penrook::RunLongOperation(transfer.owner, velta::penrook::kTransferDialog,
                                            load ? velta::penrook::LoadDialogProc : velta::penrook::StoreDialogProc,
                                            worker);
}

int RunTransfer(const Transfer& transfer, bool load, void (*worker)()) {
    if (!TakeInputs(transfer, load)) return kMissingOrNotCreated;
    // The inputs come first because the connection reads them from the state. A code other than
    // kDone goes back unchanged, and the transfer dialog is not opened.
    if (const int connected = ConnectCatalogue(velta::penrook::ProgressDialog()); connected != velta::penrook::kDone)
        return connected;
    return RunWorker(transfer, load, worker);
}

// Runs the work and sets the current directory back at its end.
template <typename Work>
int KeepingDirectory(Work&& work) {
    std::error_code error;
    // Read before the work, which may change it. If it can't be read it is empty, and there is
    // nothing to go back to afterwards.
    const std::filesystem::path current = std::filesystem::current_path(error);
    const int result = work();
    // Reached on early failures too, since `work` returns its code here: a load whose connection
    // failed still gives the caller its directory back.
    if (!current.empty()) std::filesystem::current_path(current, error);
    return result;
}

// An update of the catalogue's tables: run from the user's private folder behind dialog 103, the
// platform directory an earlier call left taken as absolute before that folder becomes current.
int RunTableUpdate(void* owner, velta::DialogProc procedure, const std::function<void()>& worker) {
    auto& state = velta::penrook::State();
    // Repeated calls do no harm, as an absolute path comes back unchanged and an empty one stays
    // empty.
    state.platformDir = Absolute(state.platformDir.c_str());
    std::error_code error;
    const std::filesystem::path temporary = velta::penrook::PrivateFolder();
    if (!temporary.empty()) std::filesystem::current_path(temporary, error);
    velta::penrook::Gate().Reset();
    // The worker is a std::function and not a plain pointer, so it can carry the folder it works
    // on.
    return velta::penrook::RunLongOperation(owner, velta::penrook::kTableUpdateDialog, procedure, worker);
}

}  // namespace

int BaseStore(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
              const char* caption, const char* dbaUser, const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        // Without a user the password given is not taken either.
        const bool withUser = dbaUser != nullptr && dbaUser[0] != '\0';
        // With user "" and password "x" both are stored empty, which also clears a pair left by an
        // earlier call.
        TakeCredentials(withUser ? dbaUser : nullptr, withUser ? dbaPassword : nullptr);
        // A table filter left by BaseStoreEx would otherwise still stand in the state for this
        // store.
        velta::penrook::State().storeTableFilter.clear();
        return RunTransfer({owner, dsnFile, dataPath, folder, platformDir, caption}, false,
                           velta::penrook::StoreWorker);
    });
}

int BaseStoreEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
                const char* caption, const char* table, const char* dbaUser, const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        // Unlike BaseStore, a password is kept here even when no user is given.
        TakeCredentials(dbaUser, dbaPassword);
        // A null table empties the filter, which leaves it as BaseStore does.
        velta::penrook::State().storeTableFilter = TextOf(table);
        return RunTransfer({owner, dsnFile, dataPath, folder, platformDir, caption}, false,
                           velta::penrook::StoreWorker);
    });
}

int BaseFlooder(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
                const char* caption, const char* dbaUser, const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        TakeCredentials(dbaUser, dbaPassword);
        // Clears a file filter that BaseFlooderEx may have left in the state.
        velta::penrook::State().loadFileFilter.clear();
        // The transfer makes the private folder current; the wrapper brings the caller's directory
        // back when it ends.
        return KeepingDirectory([&] {
            return RunTransfer({owner, dsnFile, dataPath, folder, platformDir, caption}, true,
                               velta::penrook::LoadWorker);
        });
    });
}

int BaseFlooderEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
                  const char* caption, const char* tableFile, const char* dbaUser, const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        TakeCredentials(dbaUser, dbaPassword);
        // A null file name empties the filter, the same state BaseFlooder sets.
        velta::penrook::State().loadFileFilter = TextOf(tableFile);
        return RunTransfer({owner, dsnFile, dataPath, folder, platformDir, caption}, true, velta::penrook::LoadWorker);
    });
}

int BaseFlooderL(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
                 const char* caption, char* dbaUser, char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        return KeepingDirectory([&] {
            const Transfer transfer{owner, dsnFile, dataPath, folder, platformDir, caption};
            if (!TakeInputs(transfer, true)) return kMissingOrNotCreated;
            // Must follow TakeInputs, which puts the absolute DSN path into the state, and come
            // before the connection. The caller's two buffers are passed on themselves, not
            // copies, so they can be filled.
            velta::penrook::TakeBrokerCredentials(velta::penrook::State().dsnFilePath, dbaUser, dbaPassword);
            velta::penrook::State().loadFileFilter.clear();
            // The connection gets the caller's window as its owner, where RunTransfer gives the
            // progress dialog.
            if (const int connected = ConnectCatalogue(owner); connected != velta::penrook::kDone) {
                // No transfer dialog has been opened at this point, so the owner window is sent
                // the connection's code in an end-of-progress message. This needs both a system
                // interface and a window; the code is returned in either case.
                if (const velta::SystemApi* system = velta::rt::Sys(); system != nullptr && owner != nullptr)
                    system->SendMessage(owner, velta::penrook::kEndProgress, static_cast<uintptr_t>(connected), 0);
                return connected;
            }
            return RunWorker(transfer, true, velta::penrook::LoadWorker);
        });
    });
}

int BaseDropEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder, const char* platformDir,
               const char* caption, const char* dbaUser, const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        // The steps are spelled out here because no connection is made before the dialog opens, as
        // RunTransfer would do. A missing DSN file ends the call before the rest of the state is
        // touched.
        if (!PrepareTransfer(dsnFile, platformDir)) return kMissingOrNotCreated;
        auto& state = velta::penrook::State();
        state.dialogCaption = TextOf(caption);
        state.dataPath = TextOf(dataPath);
        state.storeFolder = TextOf(folder);
        state.dbaUser = TextOf(dbaUser);
        state.dbaPassword = TextOf(dbaPassword);
        velta::penrook::Gate().Reset();
        // The drop borrows the store's dialog procedure and differs from it in the worker.
        return velta::penrook::RunLongOperation(owner, velta::penrook::kTransferDialog, velta::penrook::StoreDialogProc,
                                                velta::penrook::DropCatalogueTables);
    });
}

int ClearTables(void* owner, const char* rootFolder) {
    return Guarded(kMissingOrNotCreated, [&] {
        // Made absolute here, while the caller's directory is still current; RunTableUpdate
        // changes it before the worker reads the folder.
        const std::string root = Absolute(rootFolder);
        return RunTableUpdate(owner, velta::penrook::ClearDialogProc,
                              [root] { velta::penrook::ClearTablesWorker(root); });
    });
}

int UpdateSQLObjects(void* owner, const char* dsnFolder) {
    return Guarded(kMissingOrNotCreated, [&] {
        // As in ClearTables, a relative folder must be settled before the directory changes. The
        // worker then holds its own copy of the text, not a pointer to the caller's.
        const std::string folder = Absolute(dsnFolder);
        return RunTableUpdate(owner, velta::penrook::SqlObjectsDialogProc,
                              [folder] { velta::penrook::SqlObjectsWorker(folder); });
    });
}

int OnlyConvert(void* owner, const char* rootFolder, const char* caption, const char* dbaUser,
                const char* dbaPassword) {
    return Guarded(kMissingOrNotCreated, [&] {
        const std::string root = Absolute(rootFolder);
        // Everything is derived from the one root: C:\V gives the DSN file C:\V\dos\root.dsn, the
        // platform directory C:\V\wmero\bin and, for the connection, the data folder C:\V\dat.
        const std::string dsnFile = root + "\\dos\\root.dsn";
        if (!PrepareTransfer(dsnFile.c_str(), (root + "\\wmero\\bin").c_str())) return kMissingOrNotCreated;
        auto& state = velta::penrook::State();
        state.dataPath = root;
        state.dialogCaption = TextOf(caption);
        // Taken once the DSN file is known to exist and before the connection is tried; a missing
        // file leaves the earlier credentials in place.
        TakeCredentials(dbaUser, dbaPassword);
        if (const int connected =
                velta::penrook::ConnectFromDsnFile(velta::penrook::ProgressDialog(), dsnFile, root + "\\dat");
            connected != velta::penrook::kDone)
            return connected;
        // The private folder is current by now, but the root is already absolute, so ConvertBases
        // takes it unchanged. The platform directory set above is likewise left alone by
        // RunTableUpdate.
        return ConvertBases(owner, root.c_str());
    });
}

int ConvertBases(void* owner, const char* rootFolder) {
    return Guarded(kMissingOrNotCreated, [&] {
        const std::string root = Absolute(rootFolder);
        // Called on its own, this export uses the platform directory already in the state; just
        // the root comes from the caller.
        return RunTableUpdate(owner, velta::penrook::ConvertDialogProc,
                              [root] { velta::penrook::ConvertWorker(root); });
    });
}

int SSetTranslete() {
    return Guarded(0, [] {
        // The switch takes no argument and its outcome is not asked for: 1 follows once it
        // returns.
        velta::penrook::SwitchToUkrainian();
        return 1;
    });
}

/*
 * Keeps a window's settings as one opaque blob in SelSvPrm, keyed by the current user, a kind and
 * a window number. Reading and saving both refuse a null block or a size that is not positive,
 * then let Prepare bind the three key values; saving adds the blob as a fourth. A storage error
 * becomes a transcript note and the answer 0.
 */
#include "saved_selections.h"

#include <cstring>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/hurnek.h"

namespace velta::host {

namespace {

constexpr const char* kReadBlock =
    "SELECT SelSv_Block FROM SelSvPrm WHERE SelSv_User = ?1 AND SelSv_Kind = ?2 AND SelSv_Window = ?3";
// The conflict clause makes a second save under the same key replace the block; it relies on a
// unique key over these three columns.
constexpr const char* kSaveBlock =
    "INSERT INTO SelSvPrm (SelSv_User, SelSv_Kind, SelSv_Window, SelSv_Block) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (SelSv_User, SelSv_Kind, SelSv_Window) DO UPDATE SET SelSv_Block = excluded.SelSv_Block";

// Parameters 1 to 3 mean the same in both statements. The user comes from the host, so a module
// cannot name another one.
storage::Statement Prepare(const char* text, int kind, int window) {
    Host& host = *Host::Current();
    storage::Statement statement = host.tables().Catalogue().WorkConnection().Prepare(text);
    statement.Bind(1, int64_t{host.systemInfo().user});
    statement.Bind(2, int64_t{kind});
    statement.Bind(3, int64_t{window});
    return statement;
}

void Report(const char* procedure, const storage::StorageError& error) {
    Host::Current()->transcript().Note(std::string("HURNEK ") + procedure + ": " + error.what());
}

// A block saved with another size belongs to another layout of the window: it is not read.
int ReadSelSvPrm(int kind, int window, void* block, int size) {
    if (block == nullptr || size <= 0) return 0;
    try {
        storage::Statement read = Prepare(kReadBlock, kind, window);
        if (!read.Step()) return 0;
        const storage::SqlValue value = read.Column(0);
        const auto* saved = std::get_if<storage::Blob>(&value);
        // The equal sizes bound the copy below; on a mismatch the caller's block stays untouched.
        if (saved == nullptr || saved->bytes.size() != static_cast<size_t>(size)) return 0;
        std::memcpy(block, saved->bytes.data(), saved->bytes.size());
        return 1;
    } catch (const storage::StorageError& error) {
        Report("s_ReadSelSvPrm_", error);
        return 0;
    }
}

int SaveSelSvPrm(int kind, int window, const void* block, int size) {
    if (block == nullptr || size <= 0) return 0;
    const auto* bytes = static_cast<const unsigned char*>(block);
    try {
        storage::Statement save = Prepare(kSaveBlock, kind, window);
        // The bytes are copied into the blob's own vector.
        save.Bind(4, storage::Blob{std::vector<unsigned char>(bytes, bytes + size)});
        save.Run();
        return 1;
    } catch (const storage::StorageError& error) {
        Report("s_SaveSelSvPrm_", error);
        return 0;
    }
}

}  // namespace

void RegisterSavedSelections(Host& host) {
    ProcedureTable& hurnek = host.linker().HostModule("HURNEK");
    hurnek.Add<decl::hurnek::s_ReadSelSvPrm_, &ReadSelSvPrm>();
    hurnek.Add<decl::hurnek::s_SaveSelSvPrm_, &SaveSelSvPrm>();
}

}  // namespace velta::host

/*
 * Reads the rows granted to a user, directly or through a role, and limits how often a failed read
 * is shown. ReadUserRights and ReadUserValues share UserRows, which adds the user condition to the
 * caller's SELECT; one ors the first column into flags, the other lists it. RightsUnread and
 * RightsRead share a mutex-guarded set of data roots: the first enters the root and shows the box
 * only if it was new, the second takes it out again.
 */
#include "tables/user_rights.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <variant>

#include "core/host.h"

namespace velta::host {

namespace {

storage::Statement UserRows(storage::Connection& db, const std::string& select, std::initializer_list<int64_t> keys,
                            uint32_t user, uint32_t firm) {
    // The added text starts with AND, so `select` must already have a WHERE condition. As ?1 and
    // ?2 are the user and the firm, keys {7, 9} bind to ?3 and ?4.
    storage::Statement rows =
        db.Prepare(select +
                   " AND ((UsrOu_Role = 0 AND UsrOu_CdUsr = ?1) OR (UsrOu_Role = 1 AND UsrOu_CdUsr "
                   "IN (SELECT UserRole_Rcd FROM UserToRole WHERE User_Rcd = ?1 AND "
                   "UserRole_Firm = ?2)))");
    rows.Bind(1, int64_t{user}).Bind(2, int64_t{firm});
    int position = 3;
    for (int64_t key : keys) rows.Bind(position++, key);
    return rows;
}

// The catalogues whose user was told that their rights cannot be read; the host's modules keep no
// state of their own between calls.
std::mutex g_toldMutex;
std::set<std::filesystem::path> g_told;

// True the first time for the catalogue, until Untold.
bool TellOnce(const std::filesystem::path& catalogue) {
    const std::lock_guard lock(g_toldMutex);
    return g_told.insert(catalogue).second;
}

void Untold(const std::filesystem::path& catalogue) {
    const std::lock_guard lock(g_toldMutex);
    g_told.erase(catalogue);
}

}  // namespace

UserRights ReadUserRights(storage::Connection& db, const std::string& select, std::initializer_list<int64_t> keys,
                          uint32_t user, uint32_t firm) {
    storage::Statement rows = UserRows(db, select, keys, user, firm);
    UserRights rights;
    while (rows.Step()) {
        rights.any = true;
        const storage::SqlValue value = rows.Column(0);
        // Rows with flags 1 and 4 give 5. A value that is no integer, such as NULL, adds no flags,
        // but its row still sets `any`.
        if (const auto* flags = std::get_if<int64_t>(&value)) rights.flags |= static_cast<uint32_t>(*flags);
    }
    return rights;
}

std::vector<int64_t> ReadUserValues(storage::Connection& db, const std::string& select,
                                    std::initializer_list<int64_t> keys, uint32_t user, uint32_t firm) {
    storage::Statement rows = UserRows(db, select, keys, user, firm);
    std::vector<int64_t> values;
    while (rows.Step()) {
        const storage::SqlValue value = rows.Column(0);
        if (const auto* number = std::get_if<int64_t>(&value)) values.push_back(*number);
    }
    return values;
}

void RightsUnread(Host& host, const std::string& procedure, const std::string& error) {
    host.transcript().Note(procedure + ": " + error);
    if (!TellOnce(host.config().dataRoot)) return;
    host.transcript().Box("Права доступа", "Не удалось прочитать права доступа. Команды, требующие прав, недоступны.");
}

void RightsRead(Host& host) { Untold(host.config().dataRoot); }

}  // namespace velta::host

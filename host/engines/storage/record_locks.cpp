/*
 * Takes, releases and tests locks as rows of a SQLite table, with station, pid and process start
 * time naming the holder. Lock runs TakeIfFree inside a transaction, while Unlock and IsLocked
 * each need a single statement. Whether a holder still lives is checked when its lock is looked
 * at, so a row left by an ended process can stay until the next Lock replaces it.
 */
#include "storage/record_locks.h"

#include <unistd.h>

#include "storage/process_identity.h"

namespace velta::storage {

namespace {

// Parameters 1 to 3 belong to BindKey and 4 to 6 to BindOwner; statements that use both depend on
// this numbering.
constexpr std::string_view kKey = "database = ?1 AND table_name = ?2 AND bookmark = ?3";

void BindKey(Statement& statement, const LockKey& key) {
    statement.Bind(1, key.database).Bind(2, key.table).Bind(3, key.bookmark);
}

}  // namespace

RecordLocks::RecordLocks(const std::filesystem::path& file, uint32_t station, std::chrono::milliseconds busyTimeout)
    : connection_(file, busyTimeout), station_(station), pid_(getpid()), started_(ProcessStartTime(getpid())) {
    // NOCASE makes the key ignore ASCII case, so ORDERS and orders name the same lock.
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS record_locks ("
        " database TEXT NOT NULL COLLATE NOCASE, table_name TEXT NOT NULL COLLATE NOCASE,"
        " bookmark INTEGER NOT NULL, station INTEGER NOT NULL, pid INTEGER NOT NULL,"
        " started INTEGER NOT NULL, PRIMARY KEY (database, table_name, bookmark))");
}

bool RecordLocks::IsMine(const Holder& holder) const {
    return holder.station == station_ && holder.pid == pid_ && static_cast<uint64_t>(holder.started) == started_;
}

bool RecordLocks::IsAlive(const Holder& holder) {
    // A reused pid fails the comparison: a lock stored with start time 5000 is free once its pid
    // belongs to a process started at 9000. Zero is tested separately because it means an ended
    // process and could equal a stored 0.
    const uint64_t started = ProcessStartTime(static_cast<pid_t>(holder.pid));
    return started != 0 && started == static_cast<uint64_t>(holder.started);
}

bool RecordLocks::Lock(const LockKey& key) {
    // Read and take in one immediate transaction: two processes cannot both see the lock free.
    connection_.Begin();
    try {
        const bool taken = TakeIfFree(key);
        connection_.Commit();
        return taken;
    } catch (...) {
        // Without the rollback the immediate transaction would stay open and keep other processes
        // from taking locks.
        connection_.Rollback();
        throw;
    }
}

bool RecordLocks::TakeIfFree(const LockKey& key) {
    // Refuses only a holder that is both foreign and alive. Our own lock is written again as the
    // same single row, so one Unlock frees it however often it was taken.
    if (auto holder = HolderOf(key); holder && !IsMine(*holder) && IsAlive(*holder)) return false;
    Statement take = connection_.Prepare("INSERT OR REPLACE INTO record_locks VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    BindKey(take, key);
    BindOwner(take);
    take.Run();
    return true;
}

std::optional<RecordLocks::Holder> RecordLocks::HolderOf(const LockKey& key) {
    Statement find = connection_.Prepare("SELECT station, pid, started FROM record_locks WHERE " + std::string(kKey));
    BindKey(find, key);
    if (!find.Step()) return std::nullopt;
    return Holder{find.ColumnInt(0), find.ColumnInt(1), find.ColumnInt(2)};
}

void RecordLocks::BindOwner(Statement& statement) const {
    statement.Bind(4, int64_t{station_}).Bind(5, int64_t{pid_}).Bind(6, static_cast<int64_t>(started_));
}

bool RecordLocks::Unlock(const LockKey& key) {
    // With the owner in the condition, another process's lock stays in place and the result is
    // false.
    Statement release = connection_.Prepare("DELETE FROM record_locks WHERE " + std::string(kKey) +
                                            " AND station = ?4 AND pid = ?5 AND started = ?6");
    BindKey(release, key);
    BindOwner(release);
    release.Run();
    return sqlite3_changes(connection_.Handle()) > 0;
}

bool RecordLocks::IsLocked(const LockKey& key) {
    const auto holder = HolderOf(key);
    return holder && IsAlive(*holder);
}

}  // namespace velta::storage

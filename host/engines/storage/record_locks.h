// Record locks that every process on the catalogue sees: one row per locked record in a lock
// database of its own, so taking or releasing a lock never waits for a data transaction and
// never rolls back with one. A lock belongs to a station and a process; a lock whose process has
// ended is free.
//
// Invariants:
// - A lock is keyed by data source, table and record: firms never share locks, and a record has
//   one holder at a time. Reading the holder and taking the lock are one immediate transaction of
//   the lock database, so two processes never both see a lock free.
// - The callers keep the rest (docs/design.md, "Record locks"): a document holds its record's lock
//   while it is edited, and locks a save took are released only after the save's commit, so no two
//   stations save over each other's edit. The kernel's lock procedures
//   (services/tables/table_procedures.cpp) tell the user of a refused lock, and of a lock store that
//   is busy or read-only, in a message box.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "storage/connection.h"

namespace velta::storage {

struct LockKey {
    std::string database;  // the table's data source, so firms never share locks
    std::string table;
    int64_t bookmark = 0;
};

class RecordLocks {
public:
    RecordLocks(const std::filesystem::path& file, uint32_t station, std::chrono::milliseconds busyTimeout);

    // True when the lock is now ours (also when it already was).
    bool Lock(const LockKey& key);
    // True when a lock of ours was released.
    bool Unlock(const LockKey& key);
    // True while a live process holds the lock, whoever it is.
    bool IsLocked(const LockKey& key);

private:
    struct Holder {
        int64_t station;
        int64_t pid;
        int64_t started;
    };
    bool TakeIfFree(const LockKey& key);
    std::optional<Holder> HolderOf(const LockKey& key);
    void BindOwner(Statement& statement) const;
    bool IsMine(const Holder& holder) const;
    static bool IsAlive(const Holder& holder);

    Connection connection_;
    uint32_t station_;
    pid_t pid_;
    uint64_t started_;
};

}  // namespace velta::storage

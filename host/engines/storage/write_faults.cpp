/*
 * Counts down the writes of one armed connection and throws a disk-full StorageError at the chosen
 * one; arming again replaces the single process-wide target.
 */
#include "storage/write_faults.h"

#include <string>

#include "storage/storage_error.h"

namespace velta::storage {

namespace {

struct ArmedFault {
    sqlite3* db = nullptr;
    int writesLeft = 0;
};
ArmedFault g_armed;

}  // namespace

void FailWriteAt(sqlite3* db, int n) { g_armed = n > 0 ? ArmedFault{db, n} : ArmedFault{}; }

void CountWrite(sqlite3* db, const char* sql) {
    // Armed with 2, the first write leaves 1 and returns; the second reaches 0 and throws.
    if (db == nullptr || db != g_armed.db || --g_armed.writesLeft > 0) return;
    g_armed = {};
    throw StorageError(std::string(sqlite3_errstr(SQLITE_FULL)) + " in: " + (sql ? sql : ""));
}

}  // namespace velta::storage

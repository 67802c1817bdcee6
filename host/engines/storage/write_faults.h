// A test hook of the engine: one write of a connection fails as it would on a full disk, so a
// test can show that a failure at any write of a document leaves the document whole or absent.
#pragma once

#include <sqlite3.h>

namespace velta::storage {

// From now on the n-th write of the connection (1: the next) fails; 0 disarms. The failure
// disarms the hook.
void FailWriteAt(sqlite3* db, int n);
// Called as a write starts (a statement that changes rows, or a commit): throws StorageError
// with SQLite's text for a full disk when it is the write armed to fail.
void CountWrite(sqlite3* db, const char* sql);

}  // namespace velta::storage

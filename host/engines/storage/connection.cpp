#include "storage/connection.h"

#include <unistd.h>

#include <thread>

#include "sql/sqlite_functions.h"
#include "storage/data_files.h"
#include "storage/record_number_blocks.h"
#include "storage/sql_text.h"
#include "storage/storage_error.h"
#include "storage/write_faults.h"

namespace velta::storage {

namespace {

// The page cache of each database, in KiB. A year's postings or a card of 10^6 items is read in an
// order of its own (by index, each row's page fetched by rowid) and sorted: with SQLite's default of
// 2 MiB nearly every page went back to the kernel, and a sort of 10^6 rows merged hundreds of runs.
constexpr int64_t kPageCacheKib = int64_t{64} * 1024;

}  // namespace

Connection::Connection(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout)
    : file_(file), openedBy_(getpid()), busyTimeout_(busyTimeout) {
    PrepareDatabaseFile(file);
    // One thread uses a connection, so SQLite need not lock it around every call.
    const int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        throw StorageError("cannot open database " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
    sqlite3_rollback_hook(
        db_, [](void* count) { ++*static_cast<uint64_t*>(count); }, &rollbacks_);
    try {
        SetUpSchema("main");
        Execute("PRAGMA temp_store=MEMORY");
        velta::sql::RegisterSqlFunctions(db_);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

Connection::~Connection() {
    span_.reset();  // its sessions belong to the open database
    DropNumberBlocks(*this);
    if (getpid() != openedBy_) return;
    for (auto& [text, cached] : cache_) sqlite3_finalize(cached->statement);
    sqlite3_close(db_);
}

void Connection::Attach(const std::filesystem::path& file, std::string_view schema) {
    PrepareDatabaseFile(file);
    Prepare("ATTACH DATABASE ?1 AS " + QuoteIdentifier(schema)).Bind(1, file.string()).Run();
    SetUpSchema(schema);
}

void Connection::KeepSpansWhole(std::string_view schema, std::string span) {
    span_ = std::make_unique<SpanCommit>(*this, std::string(schema), std::move(span));
    // Read first: a station starts without the write lock unless a commit is to be finished.
    if (span_->Pending()) {
        Begin();
        Commit();
    }
}

bool Connection::SwitchedToWal(const std::string& prefix) {
    try {
        Statement journal = Prepare(prefix + "journal_mode=WAL");
        return journal.Step() && std::get<std::string>(journal.Column(0)) == "wal";
    } catch (const StorageError&) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return false;
        throw;
    }
}

void Connection::SetUpSchema(std::string_view schema) {
    const std::string prefix = "PRAGMA " + QuoteIdentifier(schema) + ".";
    // The answer is the mode now in force; anything but WAL means readers would block writers.
    // While another process holds the new file (creating it too), the switch answers the old mode
    // at once, or fails as locked without waiting: try again until the busy timeout has passed.
    const auto deadline = std::chrono::steady_clock::now() + busyTimeout_;
    for (;;) {
        if (SwitchedToWal(prefix)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            throw StorageError("cannot switch " + file_.string() + " to WAL mode");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Execute(prefix + "synchronous=FULL");
    Execute(prefix + "cache_size=" + std::to_string(-kPageCacheKib));
}

Statement Connection::Prepare(std::string_view sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end() && !found->second->inUse) {
        found->second->lastUse = ++uses_;
        return Statement(*this, found->second->statement, &found->second->inUse);
    }
    if (found != cache_.end()) return Statement(*this, PrepareNew(sql, 0), nullptr, true);
    sqlite3_stmt* statement = PrepareNew(sql, SQLITE_PREPARE_PERSISTENT);
    EvictTo(kCachedStatements);
    auto& cached = cache_.emplace(std::string(sql), std::make_unique<Cached>()).first->second;
    cached->statement = statement;
    cached->lastUse = ++uses_;
    return Statement(*this, statement, &cached->inUse);
}

sqlite3_stmt* Connection::PrepareNew(std::string_view sql, unsigned flags) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), flags, &statement, nullptr) != SQLITE_OK) {
        throw PrepareError(sqlite3_errmsg(db_), sql);
    }
    return statement;
}

void Connection::EvictTo(size_t limit) {
    while (cache_.size() >= limit) {
        auto oldest = cache_.end();
        for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
            if (!entry->second->inUse && (oldest == cache_.end() || entry->second->lastUse < oldest->second->lastUse))
                oldest = entry;
        }
        if (oldest == cache_.end()) return;  // all in use: nested calls that deep are rare and end soon
        sqlite3_finalize(oldest->second->statement);
        cache_.erase(oldest);
    }
}

void Connection::Execute(std::string_view sql) {
    ResetScans();
    char* error = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError(message + " in: " + std::string(sql));
    }
}

void Connection::RunSavepoint(const std::string& sql) {
    ResetScans();
    Prepare(sql).Step();
}

void Connection::ResetScans() {
    while (!scans_.empty()) scans_.back()->Reset();
}

std::string Connection::SavepointName() const { return "velta_level_" + std::to_string(levels_.size()); }

bool Connection::TransactionLost() {
    if (!lost_ && !levels_.empty() && sqlite3_get_autocommit(db_)) lost_ = true;
    return lost_;
}

void Connection::EndLostLevel() {
    NumberBlocksOf(*this).Forget();
    levels_.pop_back();
    if (!levels_.empty()) return;
    lost_ = false;
    if (span_) span_->Ended();
}

void Connection::Begin() {
    // A savepoint begun after SQLite ended the transaction would be a transaction of its own, and
    // its release a commit of part of the work.
    if (TransactionLost()) throw StorageError(kTransactionLost);
    // Immediate: the write lock is taken up front, so two writers wait on each other through the
    // busy timeout instead of one of them failing on a read-to-write upgrade. A transaction that
    // someone began by SQL text is nested into with a savepoint.
    if (levels_.empty() && sqlite3_get_autocommit(db_)) {
        BeginTransaction();
        NumberBlocksOf(*this).TransactionBegun();
        levels_.push_back(Level::kTransaction);
        return;
    }
    levels_.push_back(Level::kSavepoint);
    try {
        RunSavepoint("SAVEPOINT " + SavepointName());
    } catch (...) {
        levels_.pop_back();
        throw;
    }
    NumberBlocksOf(*this).Begun();
}

bool Connection::Commit() {
    if (levels_.empty()) return false;
    if (TransactionLost()) {
        EndLostLevel();
        return false;
    }
    if (levels_.back() == Level::kTransaction) {
        CommitTransaction();
    } else {
        RunSavepoint("RELEASE " + SavepointName());
        NumberBlocksOf(*this).Released();
    }
    levels_.pop_back();
    return true;
}

void Connection::BeginTransaction() {
    Execute("BEGIN IMMEDIATE");
    if (!span_) return;
    try {
        // A commit that reached main alone is finished before anything else writes: the
        // attached file gets it in a commit of its own.
        if (span_->Pending()) {
            Execute("ROLLBACK");
            span_->ApplyPending();
            Execute("BEGIN IMMEDIATE");
            if (span_->Pending()) throw StorageError("a write into " + file_.string() + " could not be finished");
        }
        span_->Begun();
    } catch (...) {
        if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
        throw;
    }
}

void Connection::CommitTransaction() {
    int64_t record = 0;
    try {
        NumberBlocksOf(*this).GiveBack(*this);
        if (span_) record = span_->BeforeCommit();
        CountWrite(db_, "COMMIT");
        Execute("COMMIT");
    } catch (...) {
        // A failed commit stays open for the caller's rollback, unless SQLite rolled it back
        // itself (as it may on a full disk or an I/O error): then it is no longer ours, and main
        // may have committed without the attached file, which is finished now if it can be.
        if (!sqlite3_get_autocommit(db_)) throw;
        if (span_) span_->Ended();
        if (span_ && span_->DoneAfterFailedCommit(record)) return;
        levels_.pop_back();
        throw;
    }
    if (span_) span_->Ended();
}

bool Connection::Rollback() {
    if (levels_.empty()) return false;
    if (TransactionLost()) {
        EndLostLevel();
        return true;
    }
    if (levels_.back() == Level::kTransaction) {
        NumberBlocksOf(*this).Forget();
        if (span_) span_->Ended();
        Execute("ROLLBACK");
    } else {
        const std::string name = SavepointName();
        NumberBlocksOf(*this).RolledBack();
        ++rollbacks_;
        RunSavepoint("ROLLBACK TO " + name);
        RunSavepoint("RELEASE " + name);
    }
    levels_.pop_back();
    return true;
}

}  // namespace velta::storage

// One SQLite connection of the catalogue: WAL journal, full sync on commit, a 64 MiB page cache per
// database, a busy timeout, the platform's SQL functions and collation, cached statements, nested
// transactions and the table scans whose statements are open. Before a write or a transaction
// statement every open scan is reset, so no scan keeps a snapshot that the write would have to build
// on.
#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/open_scan.h"
#include "storage/span_commit.h"
#include "storage/statement.h"

namespace velta::storage {

class Connection {
public:
    // Opens the database file, creating it and its folder when missing (see data_files.h).
    Connection(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }
    std::chrono::milliseconds BusyTimeout() const { return busyTimeout_; }

    // Attaches another database file under a schema name, in WAL mode like the main one; a
    // missing file is created as by the constructor.
    void Attach(const std::filesystem::path& file, std::string_view schema);
    // From now on a transaction that writes into main and the attached schema commits in both or
    // in neither (span_commit.h); `span` names the main file among those the schema's file is
    // attached to. A commit that an ended process left in main alone is finished here first.
    void KeepSpansWhole(std::string_view schema, std::string span);

    // A statement prepared once per text and reused, reset and its bindings cleared between
    // users; a text whose statement is still in use (a nested call) gets a fresh one. SQLite
    // prepares a kept statement again by itself when the schema changed since. The connection
    // keeps at most kCachedStatements, dropping the one unused longest, and finalises them as it
    // closes. Throws PrepareError for a text the database refuses.
    Statement Prepare(std::string_view sql);
    static constexpr size_t kCachedStatements = 256;
    // Runs statements without parameters or results.
    void Execute(std::string_view sql);

    // Resets every open scan of the connection (see open_scan.h).
    void ResetScans();
    void Register(OpenScan& scan) { scans_.push_back(&scan); }
    void Unregister(OpenScan& scan) { std::erase(scans_, &scan); }

    // Transactions nest: the outermost is an immediate transaction, inner ones are savepoints.
    // Every write transaction begins and ends here, so writes spanning an attached file stay whole.
    // Commit and Rollback answer false when no transaction of ours is open. When SQLite has ended
    // the transaction itself (as it may on a full disk or an I/O error), every level of it is gone:
    // a commit of a level answers false, a rollback true, and a begin throws until every level of
    // it has been ended.
    void Begin();
    bool Commit();
    // The failure of a begin, or of a commit answering false, after SQLite ended the transaction.
    static constexpr const char* kTransactionLost = "the transaction was rolled back by the database";
    bool Rollback();
    size_t TransactionDepth() const { return levels_.size(); }
    // True inside any transaction, also one begun by SQL text.
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Rollbacks so far: of a transaction, whoever began or ended it, and of a level of ours. When
    // the count has changed, a schema change made since it was read may be undone.
    uint64_t Rollbacks() const { return rollbacks_; }

private:
    struct Cached {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
        uint64_t lastUse = 0;
    };
    enum class Level { kTransaction, kSavepoint };

    sqlite3_stmt* PrepareNew(std::string_view sql, unsigned flags);
    // One savepoint statement through the statement cache: a run sets one for every record.
    void RunSavepoint(const std::string& sql);
    // Finalises the statements unused longest until fewer than `limit` are kept.
    void EvictTo(size_t limit);
    // WAL journal, full sync on commit and the page cache of one database of the connection.
    void SetUpSchema(std::string_view schema);
    // One attempt to put a schema in WAL mode; false while another process holds the file.
    bool SwitchedToWal(const std::string& prefix);
    void BeginTransaction();
    void CommitTransaction();
    // True when SQLite ended our transaction (the levels are kept until each is ended).
    bool TransactionLost();
    void EndLostLevel();
    std::string SavepointName() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    // A connection must never be closed by a forked child: closing it there could remove the
    // WAL files of the parent's live connection.
    pid_t openedBy_;
    std::chrono::milliseconds busyTimeout_;
    std::map<std::string, std::unique_ptr<Cached>, std::less<>> cache_;
    uint64_t uses_ = 0;  // counts hand-outs of cached statements, for their lastUse
    std::vector<Level> levels_;
    bool lost_ = false;
    uint64_t rollbacks_ = 0;
    std::vector<OpenScan*> scans_;
    std::unique_ptr<SpanCommit> span_;
};

}  // namespace velta::storage

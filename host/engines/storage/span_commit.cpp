// SQLite declares its session extension only where it is asked for; Debian's library has it.
#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include "storage/span_commit.h"

#include <memory>

#include "storage/connection.h"
#include "storage/sql_text.h"
#include "storage/statement.h"
#include "storage/storage_error.h"

namespace velta::storage {

namespace {

// The schema under which ApplyPending's own connection attaches the main file.
constexpr std::string_view kMainAttached = "span_main";

std::string Redo(std::string_view schema) { return QualifiedName(schema, kSpanRedoTable); }
std::string Applied(std::string_view schema) { return QualifiedName(schema, kSpanAppliedTable); }

void Check(int code, sqlite3* db, const std::string& what) {
    if (code != SQLITE_OK) throw StorageError(what + ": " + sqlite3_errmsg(db));
}

// The last record applied in the file of `schema`; 0 before the first.
int64_t LastAppliedIn(Connection& connection, std::string_view schema, const std::string& span) {
    Statement exists = connection.Prepare("SELECT 1 FROM " + QualifiedName(schema, "sqlite_schema") +
                                          " WHERE type = 'table' AND name = ?1");
    if (!exists.Bind(1, std::string(kSpanAppliedTable)).Step()) return 0;
    Statement last = connection.Prepare("SELECT n FROM " + Applied(schema) + " WHERE span = ?1");
    return last.Bind(1, span).Step() ? std::get<int64_t>(last.Column(0)) : 0;
}

// The table may be missing where the commit that made it reached main alone.
void SetLastApplied(Connection& connection, std::string_view schema, const std::string& span, int64_t record) {
    connection.Execute("CREATE TABLE IF NOT EXISTS " + Applied(schema) +
                       " (span TEXT PRIMARY KEY, n INTEGER NOT NULL)");
    connection
        .Prepare("INSERT INTO " + Applied(schema) +
                 " (span, n) VALUES (?1, ?2) ON CONFLICT (span) DO UPDATE SET n = excluded.n")
        .Bind(1, span)
        .Bind(2, record)
        .Run();
}

// A row the record changes was changed since by a write that did not know of the record.
int AbortOnConflict(void* /*context*/, int /*conflict*/, sqlite3_changeset_iter* /*change*/) {
    return SQLITE_CHANGESET_ABORT;
}

}  // namespace

bool IsSpanTable(std::string_view name) { return name == kSpanRedoTable || name == kSpanAppliedTable; }

SpanCommit::SpanCommit(Connection& connection, std::string schema, std::string span)
    : connection_(connection), schema_(std::move(schema)), span_(std::move(span)) {}

SpanCommit::~SpanCommit() { Ended(); }

int64_t SpanCommit::LastApplied() { return LastAppliedIn(connection_, schema_, span_); }

bool SpanCommit::Pending() {
    if (!redoSeen_) {
        Statement exists = connection_.Prepare("SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = ?1");
        redoSeen_ = exists.Bind(1, std::string(kSpanRedoTable)).Step();
        if (!redoSeen_) return false;
    }
    Statement newest = connection_.Prepare("SELECT max(n) FROM " + Redo("main"));
    newest.Step();
    const SqlValue value = newest.Column(0);
    newestRecord_ = std::holds_alternative<int64_t>(value) ? std::get<int64_t>(value) : 0;
    return newestRecord_ > 0 && newestRecord_ > LastApplied();
}

void SpanCommit::ApplyPending() {
    const char* attachedFile = sqlite3_db_filename(connection_.Handle(), schema_.c_str());
    Connection attached(attachedFile, connection_.BusyTimeout());
    attached.Attach(connection_.File(), kMainAttached);
    attached.Begin();
    try {
        const int64_t last = LastAppliedIn(attached, "main", span_);
        Statement records =
            attached.Prepare("SELECT n, changes FROM " + Redo(kMainAttached) + " WHERE n > ?1 ORDER BY n");
        records.Bind(1, last);
        int64_t applied = last;
        while (records.Step()) {
            applied = std::get<int64_t>(records.Column(0));
            Blob changes = std::get<Blob>(records.Column(1));
            const int code = sqlite3changeset_apply(attached.Handle(), static_cast<int>(changes.bytes.size()),
                                                    changes.bytes.data(), nullptr, AbortOnConflict, nullptr);
            if (code != SQLITE_OK) {
                throw StorageError("the changes of " + connection_.File().string() + " to " + attachedFile +
                                   " cannot be finished: " + sqlite3_errmsg(attached.Handle()));
            }
        }
        if (applied != last) SetLastApplied(attached, "main", span_, applied);
        attached.Commit();
    } catch (...) {
        attached.Rollback();
        throw;
    }
}

void SpanCommit::Begun() {
    if (newestRecord_ > 0) {
        // All applied (Pending answered false inside this transaction's lock).
        // Housekeeping, not a write of the caller's: kept out of the counted writes (write_faults.h).
        connection_.Execute("DELETE FROM " + Redo("main"));
        newestRecord_ = 0;
    }
    try {
        sqlite3* db = connection_.Handle();
        Check(sqlite3session_create(db, "main", &main_), db, "cannot watch the writes into main");
        sqlite3session_table_filter(main_, NoteMainWritten, this);
        Check(sqlite3session_attach(main_, nullptr), db, "cannot watch the writes into main");
        Check(sqlite3session_create(db, schema_.c_str(), &attached_), db, "cannot record the writes into " + schema_);
        sqlite3session_table_filter(attached_, RecordAttached, this);
        Check(sqlite3session_attach(attached_, nullptr), db, "cannot record the writes into " + schema_);
    } catch (...) {
        Ended();
        throw;
    }
}

int SpanCommit::NoteMainWritten(void* self, const char* table) {
    auto* span = static_cast<SpanCommit*>(self);
    if (IsSpanTable(table)) return 0;
    // Known once: no more calls for this transaction.
    span->mainWritten_ = true;
    sqlite3session_enable(span->main_, 0);
    return 0;
}

int SpanCommit::RecordAttached(void* /*self*/, const char* table) { return IsSpanTable(table) ? 0 : 1; }

int64_t SpanCommit::BeforeCommit() {
    if (!mainWritten_ || attached_ == nullptr || sqlite3session_isempty(attached_)) return 0;
    int size = 0;
    void* data = nullptr;
    Check(sqlite3session_changeset(attached_, &size, &data), connection_.Handle(),
          "cannot take the writes into " + schema_);
    const std::unique_ptr<void, decltype(&sqlite3_free)> owned(data, sqlite3_free);
    // Rows changed and changed back leave nothing to redo.
    if (size == 0) return 0;
    connection_.Execute("CREATE TABLE IF NOT EXISTS " + Redo("main") +
                        " (n INTEGER PRIMARY KEY, changes BLOB NOT NULL)");
    const int64_t record = LastApplied() + 1;
    const auto* bytes = static_cast<const unsigned char*>(data);
    connection_.Prepare("INSERT INTO " + Redo("main") + " (n, changes) VALUES (?1, ?2)")
        .Bind(1, record)
        .Bind(2, Blob{{bytes, bytes + size}})
        .Run();
    SetLastApplied(connection_, schema_, span_, record);
    return record;
}

bool SpanCommit::DoneAfterFailedCommit(int64_t record) {
    if (record == 0) return false;
    try {
        Statement committed = connection_.Prepare("SELECT 1 FROM " + Redo("main") + " WHERE n = ?1");
        if (!committed.Bind(1, record).Step()) return false;
        ApplyPending();
        return true;
    } catch (const StorageError&) {
        // Main without its record (the table made by this transaction is gone), or the attached
        // file still failing: the caller reports the commit's failure; the record stays pending.
        return false;
    }
}

void SpanCommit::Ended() {
    if (main_ != nullptr) sqlite3session_delete(main_);
    if (attached_ != nullptr) sqlite3session_delete(attached_);
    main_ = attached_ = nullptr;
    mainWritten_ = false;
}

}  // namespace velta::storage

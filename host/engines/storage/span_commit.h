// A write transaction that writes into a connection's main file and an attached one commits in both
// or in neither. In WAL mode SQLite commits such a transaction file by file, main first, each whole
// on its own: a crash or a failed write between the two leaves main committed and the attached file
// not. So the attached file's changes, recorded with SQLite's session extension, go into main as a
// numbered redo record, and the attached file notes the same number as the last one it applied, in
// the same transaction. A record above the attached file's last applied is a commit that reached
// main alone: the connection applies it to the attached file, in a commit of its own, before any
// other write transaction of its begins, and as it opens. Records applied are deleted from main by
// the next write transaction.
//
// Every write into the two files must go through the connection's transactions: a write outside
// them could change what a pending record is applied to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// SQLite declares its session objects only where the extension is asked for (span_commit.cpp).
struct sqlite3_session;

namespace velta::storage {

class Connection;

// The tables of the span commit, kept from the lists of a file's tables shown to users and modules:
// the redo records in main, and per main file the number of the last one applied in the attached file.
constexpr std::string_view kSpanRedoTable = "velta_span_redo";
constexpr std::string_view kSpanAppliedTable = "velta_span_applied";
bool IsSpanTable(std::string_view name);

class SpanCommit {
public:
    // `span` names the connection's main file among the files attached to the same one.
    SpanCommit(Connection& connection, std::string schema, std::string span);
    ~SpanCommit();
    SpanCommit(const SpanCommit&) = delete;
    SpanCommit& operator=(const SpanCommit&) = delete;

    // True when main holds a record the attached file has not applied. Reads only.
    bool Pending();
    // Applies the pending records to the attached file and commits, through a connection of its own
    // holding the write lock of both files. The connection itself must hold no transaction. Throws
    // StorageError when a record cannot be applied (a row changed since, a failed write).
    void ApplyPending();

    // In the outermost transaction just begun, Pending having answered false in it: drops the
    // records applied and starts recording the transaction's changes.
    void Begun();
    // Before the outermost transaction's COMMIT: when it wrote into both files, adds the redo record
    // and answers its number, else 0.
    int64_t BeforeCommit();
    // After the COMMIT of record `record` failed and SQLite ended the transaction: true when main
    // committed it and it is now applied to the attached file too, so the transaction is done.
    bool DoneAfterFailedCommit(int64_t record);
    // The outermost transaction ended: stops recording.
    void Ended();

private:
    static int NoteMainWritten(void* self, const char* table);
    static int RecordAttached(void* self, const char* table);
    int64_t LastApplied();

    Connection& connection_;
    std::string schema_;
    std::string span_;
    sqlite3_session* main_ = nullptr;      // records nothing: notes that main was written
    sqlite3_session* attached_ = nullptr;  // the attached file's changes
    bool mainWritten_ = false;
    bool redoSeen_ = false;     // main has the redo table: it is never dropped
    int64_t newestRecord_ = 0;  // the newest record in main when Pending last looked, 0: none
};

}  // namespace velta::storage

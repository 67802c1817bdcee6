// The process's view of the catalogue: the directories behind the aliases, one shared connection
// per database, the open tables (one cursor state per table name), record locks and memo texts.
//
// Database files: QZSRV:DAT is <server>/DAT/velta.db, QZSRV:DAT\FIRM_nnn is
// <server>/DAT/FIRM_nnn/velta.db (with the root attached as schema "root"), QZLOC is
// <local>/velta.db, QZSYS is <system>/velta.db, and the record locks are <server>/velta-locks.db.
//
// With a firm configured, tables of the root's folders are reached through the firm's connection,
// so the table engine and SQL on the firm's data source share one transaction; such a table is
// looked up as SQL finds an unqualified name (the firm's own table first, then the root's) and is
// created in the root when missing. A table of the host's schema (schema_files.h) is the firm's
// data: created in the firm's database from the schema, whoever opens it first, so every table lives
// in one database whatever the order of the modules' opening and the creation of the host's tables.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/catalogue_path.h"
#include "storage/connection.h"
#include "storage/memo_store.h"
#include "storage/record_locks.h"
#include "storage/schema_files.h"
#include "storage/table.h"
#include "velta/abi/fd.h"

namespace velta::storage {

struct CatalogueConfig {
    std::filesystem::path server;  // QZSRV
    std::filesystem::path local;   // QZLOC
    std::filesystem::path system;  // QZSYS
    uint32_t station = 0;
    uint32_t firm = 0;                 // 0: none
    std::filesystem::path hostSchema;  // the host's schema folder; none when empty or missing
    std::chrono::milliseconds busyTimeout{10000};
};

// Open flag: the table lives only while it is open, in the process's own temporary schema.
constexpr uint32_t kOpenTemporary = 0x10000;

class Catalogue {
public:
    explicit Catalogue(CatalogueConfig config);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    const CatalogueConfig& Config() const { return config_; }

    // The connection of a data source ("DSQ=QZSRV:DAT\FIRM_007"). StorageError for an unknown one.
    Connection& DataSource(std::string_view dataSource);
    // The firm's connection when a firm is configured, else the root's.
    Connection& WorkConnection();

    // Opens the table for the caller's descriptor, creating it when missing; the cursor state is
    // shared with every other descriptor of the same name. Temporary are tables of kind 3, tables
    // opened with kOpenTemporary and tables without a file.
    Table& Open(const TableDescr& descriptor, uint32_t flags = 0);
    // Opens a temporary table that the database gets only at its first Table::EnsureCreated.
    Table& OpenDeferred(const TableDescr& descriptor);
    // Closes the caller's use; the last close forgets the cursor state and drops a temporary
    // table that was created. False when the descriptor has not opened the table.
    bool Close(const TableDescr& descriptor);
    // The open table of the descriptor's name, or null.
    Table* Find(const TableDescr& descriptor);
    // Drops the descriptor's table with its rows; false while a caller has it open.
    bool Drop(const TableDescr& descriptor);

    // Resets the open scans of every connection (see open_scan.h).
    void ResetScans();

    RecordLocks& Locks() { return locks_; }
    MemoStore& Memos();

private:
    Table& OpenTable(const TableDescr& descriptor, bool temporary, Table::Creation creation);
    Connection& ConnectionOf(const DatabaseId& database);
    TableLocation Locate(const TableDescr& descriptor, bool temporary);
    // The host's schema, read at its first use; null without one.
    const HostSchema* HostTables();
    // Creates a table of the host's schema where the table would be created from its descriptor.
    void CreateFromHostSchema(const TableLocation& location, std::string_view name);

    // Declared in the order of dependence: tables and memos go before the connections they use.
    CatalogueConfig config_;
    // Another process's temporary table of the same name is another table; a catalogue never
    // crosses a fork, as its connections cannot.
    std::string temporaryDatabase_;
    std::map<std::string, std::unique_ptr<Connection>> connections_;
    RecordLocks locks_;
    std::unique_ptr<MemoStore> memos_;
    std::optional<HostSchema> hostSchema_;
    // Keyed by the upper-case name: table names compare without regard to case, as in SQL.
    std::map<std::string, std::unique_ptr<Table>> tables_;
};

}  // namespace velta::storage

/*
 * Learns table definitions by letting SQLite run the files instead of parsing them. Read runs the
 * sorted files on a scratch database in memory and copies the resulting CREATE texts out of its
 * sqlite_master; the scratch database closes when Read returns. Create replays one table's text
 * and then its indexes, and CreateMissing does so for each absent name, tables before views, in
 * one transaction. Read and the lookups both upper-case table names, so a new lookup must do the
 * same.
 */
#include "storage/schema_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "sql/sqlite_functions.h"
#include "storage/storage_error.h"
#include "velta/abi/ascii_case.h"

namespace velta::storage {

namespace {

std::vector<std::filesystem::path> SchemaFiles(const std::filesystem::path& folder) {
    // With an error code the iterator does not throw: a failure to open or to advance ends the
    // loop and is reported after it.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->path().extension() == ".sql") files.push_back(entry->path());
    if (error) throw StorageError("schema folder " + folder.string() + ": " + error.message());
    if (files.empty()) throw StorageError("schema folder " + folder.string() + " holds no .sql file");
    // A directory lists its entries in no set order, while a later file may alter a table of an
    // earlier one. Names compare as text, so 10.sql runs before 2.sql.
    std::sort(files.begin(), files.end());
    return files;
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Scratch = std::unique_ptr<sqlite3, CloseDatabase>;

// An empty database in memory with the platform's collation and functions.
Scratch OpenScratch() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null only when memory ran out. The message is copied before the close frees it.
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StorageError("schema: cannot open a database in memory: " + message);
    }
    Scratch scratch(db);
    // Registered before any file runs, so that the files' statements can use them. The handle
    // already has its owner, which closes it if this throws.
    sql::RegisterSqlFunctions(db);
    return scratch;
}

void RunFile(sqlite3* db, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw StorageError("schema file " + file.string() + " cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    char* error = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StorageError("schema file " + file.string() + ": " + message + " in: " + text);
    }
}

// Held by any database of the connection but the temporary one, as a table or a view.
bool Exists(Connection& connection, const std::string& name) {
    // CreateMissing asks with upper-case names, so the comparison has to ignore case.
    Statement exists =
        connection.Prepare("SELECT 1 FROM pragma_table_list WHERE name = ?1 COLLATE NOCASE AND schema <> 'temp'");
    return exists.Bind(1, name).Step();
}

}  // namespace

HostSchema HostSchema::Read(const std::filesystem::path& folder) {
    const Scratch scratch = OpenScratch();
    for (const auto& file : SchemaFiles(folder)) RunFile(scratch.get(), file);
    HostSchema schema;
    sqlite3_stmt* objects = nullptr;
    // The indexes SQLite makes itself for UNIQUE and PRIMARY KEY have no sql text; they come back
    // with their table and cannot be created by hand. Row order keeps the views in the order of
    // their creation.
    if (sqlite3_prepare_v2(scratch.get(),
                           "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid",
                           -1, &objects, nullptr) != SQLITE_OK)
        throw StorageError(std::string("schema: ") + sqlite3_errmsg(scratch.get()));
    auto text = [&](int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(objects, column)));
    };
    while (sqlite3_step(objects) == SQLITE_ROW) {
        const std::string type = text(0);
        if (type == "table")
            schema.tables_[ascii::Upper(text(1))].create = text(3);
        else if (type == "index")
            schema.tables_[ascii::Upper(text(2))].indexes.push_back(text(3));
        else if (type == "view")
            schema.views_.emplace_back(text(1), text(3));
    }
    // Finalized before the scratch database closes, because sqlite3_close refuses a connection
    // that still has a statement.
    sqlite3_finalize(objects);
    return schema;
}

bool HostSchema::Defines(std::string_view table) const { return tables_.contains(ascii::Upper(table)); }

void HostSchema::Create(Connection& connection, std::string_view table) const {
    const auto found = tables_.find(ascii::Upper(table));
    if (found == tables_.end()) throw StorageError("the host's schema defines no table " + std::string(table));
    // SQLite stores the text without a database name, so it creates the table in main whatever the
    // file wrote.
    connection.Execute(found->second.create);
    for (const std::string& index : found->second.indexes) connection.Execute(index);
}

// All of them or none.
void HostSchema::CreateMissing(Connection& connection) const {
    connection.Begin();
    try {
        // The key is only the lookup name; the created table keeps the spelling of its CREATE
        // text.
        for (const auto& [name, table] : tables_)
            if (!Exists(connection, name)) Create(connection, name);
        for (const auto& [name, create] : views_)
            if (!Exists(connection, name)) connection.Execute(create);
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

void CreateSchemaTables(Connection& connection, const std::filesystem::path& folder) {
    HostSchema::Read(folder).CreateMissing(connection);
}

}  // namespace velta::storage

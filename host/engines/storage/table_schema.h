// The SQLite shape of a table descriptor: one column per data field after the bookmark, and one
// index per index definition, unique unless the definition allows duplicates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/connection.h"
#include "storage/field_codec.h"
#include "velta/abi/fd.h"

namespace velta::storage {

// Every table's first column: the platform bookmark, never reused.
constexpr std::string_view kBookmarkColumn = "bookmark";

struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::kBlob;
};

struct IndexDefinition {
    uint32_t number = 0;
    bool unique = true;
    std::vector<size_t> columns;  // positions in TableSchema::columns
};

struct TableSchema {
    std::string name;
    std::vector<Column> columns;
    std::vector<IndexDefinition> indexes;

    const IndexDefinition* Index(uint32_t number) const;
    // Column names compare without regard to ASCII case, as SQLite compares them.
    std::optional<size_t> ColumnNamed(std::string_view column) const;
};

// Reads the descriptor's data fields (entries of other kinds, such as text blocks, have no column)
// and its index definitions. Throws StorageError for a descriptor without a name, a field named
// twice, or an index definition that is cut short or names a position that is no data field.
TableSchema SchemaOf(const TableDescr& table);

// Which indexes EnsureTable creates: all, or the unique ones only (a temporary table builds the
// others when they are first read; see table.h).
enum class IndexScope { kAll, kUniqueOnly };

// Creates the table and its indexes in `schema` when missing. An existing table must have the
// bookmark and every field's column; missing indexes are added.
void EnsureTable(Connection& connection, std::string_view schema, const TableSchema& table,
                 IndexScope scope = IndexScope::kAll);

// Creates the index in `schema` when missing.
void CreateIndex(Connection& connection, std::string_view schema, const TableSchema& table,
                 const IndexDefinition& index);
// Drops the index from `schema` when there.
void DropIndex(Connection& connection, std::string_view schema, const TableSchema& table, const IndexDefinition& index);

// Whether `schema` of the connection holds a table of that name.
bool TableExists(Connection& connection, std::string_view schema, std::string_view name);

}  // namespace velta::storage

/*
 * Turns a platform table descriptor into a TableSchema and makes a SQLite database hold the
 * matching table and indexes. SchemaOf validates the descriptor and copies what it needs; its
 * result is what the functions that touch the database work from. EnsureTable first looks without
 * writing, and only when something is missing does it open a transaction and create it. Index
 * names are derived from the table name and index number, so creating, finding and dropping an
 * index agree without storing the name. Descriptor and column mismatches are reported as
 * StorageError.
 */
#include "storage/table_schema.h"

#include "storage/sql_text.h"
#include "storage/storage_error.h"
#include "velta/abi/ascii_case.h"

namespace velta::storage {

namespace {

// Each kind gets NOT NULL and a default, so an insert that names only some of the columns, or
// none, still yields a complete row.
std::string ColumnDefinition(const Column& column) {
    std::string definition = QuoteIdentifier(column.name);
    switch (column.kind) {
        case ColumnKind::kInteger:
            return definition + " INTEGER NOT NULL DEFAULT 0";
        case ColumnKind::kReal:
            return definition + " REAL NOT NULL DEFAULT 0";
        case ColumnKind::kDate:
            // The default is day 0 of the platform's calendar, the open date, in the text form
            // FormatIsoDate gives it.
            return definition + " TEXT NOT NULL DEFAULT '1876-12-31'";
        case ColumnKind::kText:
            // VNOCASE is not one of SQLite's built-in collations, so the connection must have
            // registered it before this column is created, compared or indexed.
            return definition + " TEXT NOT NULL DEFAULT '' COLLATE VNOCASE";
        case ColumnKind::kBlob:
            break;
    }
    return definition + " BLOB NOT NULL DEFAULT x''";
}

// Bit 0x80 of the index count and bit 0x20 of an index's shape byte are flags of the platform's
// table service that definitions carry unchanged; the store has no use for them.
constexpr uint8_t kIndexCountBits = 0x7F;
constexpr uint8_t kIndexKeyCountBits = kIndexFieldCountMask & ~0x20;

// Walks a packed byte string: a count, then per index its number, a shape byte and one position
// byte per key column. A count byte of 0x82 means two indexes, since the top bit is masked off.
// Positions refer to descriptor entries, and columnOfField translates them to columns.
std::vector<IndexDefinition> ParseIndexes(const TableDescr& table,
                                          const std::vector<std::optional<size_t>>& columnOfField) {
    std::vector<IndexDefinition> indexes;
    const uint8_t* cursor = table.indexes;
    if (!cursor) return indexes;
    const std::string owner = "index definitions of " + std::string(table.name);
    // The byte string carries no length of its own; a malformed one is caught where it names a
    // field the table does not have.
    const unsigned count = *cursor++ & kIndexCountBits;
    for (unsigned i = 0; i < count; ++i) {
        IndexDefinition index;
        index.number = *cursor++;
        const uint8_t shape = *cursor++;
        index.unique = (shape & kIndexDuplicates) == 0;
        const unsigned keyCount = shape & kIndexKeyCountBits;
        // An index without columns cannot be expressed in SQL, so it is refused here, where the
        // message can still name the index.
        if (keyCount == 0) {
            throw StorageError(owner + ": index " + std::to_string(index.number) + " has no key");
        }
        for (unsigned k = 0; k < keyCount; ++k) {
            const uint8_t position = *cursor++;
            // The range test must come first, as it guards the lookup. An empty entry marks a
            // descriptor field that has no column.
            if (position >= columnOfField.size() || !columnOfField[position]) {
                throw StorageError(owner + ": index " + std::to_string(index.number) + " names position " +
                                   std::to_string(position) + ", which is no data field");
            }
            index.columns.push_back(*columnOfField[position]);
        }
        // Two definitions with one number would get the same IndexName, and IF NOT EXISTS would
        // then silently skip the second.
        for (const auto& earlier : indexes) {
            if (earlier.number == index.number) {
                throw StorageError(owner + ": index " + std::to_string(index.number) + " is defined twice");
            }
        }
        indexes.push_back(std::move(index));
    }
    return indexes;
}

// SQLite keeps index names per database rather than per table, hence the table name in front:
// index 2 of orders becomes orders_index2.
std::string IndexName(const TableSchema& table, const IndexDefinition& index) {
    return table.name + "_index" + std::to_string(index.number);
}

// Checks only that the needed columns are present. Additional columns are accepted, and declared
// types, defaults and collations are not compared.
void CheckColumns(Connection& connection, std::string_view schema, const TableSchema& table) {
    Statement info = connection.Prepare("SELECT name FROM pragma_table_info(?1, ?2)");
    info.Bind(1, table.name).Bind(2, std::string(schema));
    std::vector<std::string> present;
    while (info.Step()) present.push_back(std::get<std::string>(info.Column(0)));
    auto has = [&](std::string_view name) {
        for (const auto& column : present) {
            if (ascii::SameName(column, name)) return true;
        }
        return false;
    };
    const std::string where = " in " + connection.File().string();
    // The bookmark is not part of table.columns, so the loop below would not notice its absence.
    if (!has(kBookmarkColumn)) throw StorageError("table " + table.name + where + " has no bookmark column");
    for (const auto& column : table.columns) {
        if (!has(column.name)) {
            throw StorageError("table " + table.name + where + " has no column " + column.name);
        }
    }
}

// Matches by name alone: an index of that name with other columns or another uniqueness counts as
// present.
bool IndexExists(Connection& connection, std::string_view schema, const TableSchema& table,
                 const IndexDefinition& index) {
    Statement exists = connection.Prepare("SELECT 1 FROM pragma_index_list(?1, ?2) WHERE name = ?3 COLLATE NOCASE");
    exists.Bind(1, table.name).Bind(2, std::string(schema)).Bind(3, IndexName(table, index));
    return exists.Step();
}

// Unique indexes are in scope either way, because they enforce a rule on every write and cannot
// wait for the first read.
bool InScope(const IndexDefinition& index, IndexScope scope) { return scope == IndexScope::kAll || index.unique; }

// Whether the table and every index of it in scope are there: then nothing needs the write lock.
bool NothingToCreate(Connection& connection, std::string_view schema, const TableSchema& table, IndexScope scope) {
    if (!TableExists(connection, schema, table.name)) return false;
    for (const auto& index : table.indexes)
        if (InScope(index, scope) && !IndexExists(connection, schema, table, index)) return false;
    return true;
}

// Must run inside the caller's transaction. It looks for the table again, since another process
// may have created it after NothingToCreate looked.
void CreateOrCheck(Connection& connection, std::string_view schema, const TableSchema& table, IndexScope scope) {
    if (TableExists(connection, schema, table.name)) {
        CheckColumns(connection, schema, table);
    } else {
        // AUTOINCREMENT is what keeps SQLite from giving a deleted row's bookmark to a new one.
        // With the bookmark first, each further column can start with a comma, and a table without
        // data fields is still valid SQL.
        std::string create = "CREATE TABLE " + QualifiedName(schema, table.name) + " (" +
                             QuoteIdentifier(kBookmarkColumn) + " INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& column : table.columns) create += ", " + ColumnDefinition(column);
        connection.Execute(create + ")");
    }
    for (const auto& index : table.indexes)
        if (InScope(index, scope)) CreateIndex(connection, schema, table, index);
}

}  // namespace

// SQLite takes the schema on the index name and not on the table, which it looks up in that same
// database. Creating a unique index fails when rows already in the table repeat a key.
void CreateIndex(Connection& connection, std::string_view schema, const TableSchema& table,
                 const IndexDefinition& index) {
    std::string create = std::string(index.unique ? "CREATE UNIQUE INDEX" : "CREATE INDEX") + " IF NOT EXISTS " +
                         QualifiedName(schema, IndexName(table, index)) + " ON " + QuoteIdentifier(table.name) + " (";
    // The bookmark need not be listed: as the integer primary key it is the rowid, which SQLite
    // stores at the end of each index entry.
    for (size_t k = 0; k < index.columns.size(); ++k) {
        create += (k ? ", " : "") + QuoteIdentifier(table.columns[index.columns[k]].name);
    }
    connection.Execute(create + ")");
}

void DropIndex(Connection& connection, std::string_view schema, const TableSchema& table,
               const IndexDefinition& index) {
    connection.Execute("DROP INDEX IF EXISTS " + QualifiedName(schema, IndexName(table, index)));
}

// The pointer refers into `indexes`, so it holds only while the schema lives and that vector is
// unchanged. Null means no index has the number.
const IndexDefinition* TableSchema::Index(uint32_t number) const {
    for (const auto& index : indexes) {
        if (index.number == number) return &index;
    }
    return nullptr;
}

std::optional<size_t> TableSchema::ColumnNamed(std::string_view column) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (ascii::SameName(columns[i].name, column)) return i;
    }
    return std::nullopt;
}

// Columns are collected before the indexes because ParseIndexes needs the finished position map.
// For the fields data, text block, data the map is 0, none, 1, so an index naming position 2 gets
// column 1.
TableSchema SchemaOf(const TableDescr& table) {
    if (!table.name || !*table.name) throw StorageError("a table descriptor without a name");
    TableSchema schema;
    schema.name = table.name;
    std::vector<std::optional<size_t>> columnOfField;
    // The field array ends with a null pointer; a null array gives a table with the bookmark
    // alone.
    for (MeroFD* const* entry = table.fields; entry && *entry; ++entry) {
        const MeroFD& field = **entry;
        if (field.kind != kFdData) {
            // The empty entry keeps later positions aligned with the descriptor's own numbering.
            columnOfField.emplace_back();
            continue;
        }
        if (!field.name || !*field.name) {
            throw StorageError("table " + schema.name + " has a field without a name");
        }
        // The bookmark's name is reserved, as a field of that name would collide with the key
        // column in CREATE TABLE.
        if (schema.ColumnNamed(field.name) || ascii::SameName(field.name, kBookmarkColumn)) {
            throw StorageError("table " + schema.name + " names field " + field.name + " twice");
        }
        // The size is read before the push, so it is the position the new column is about to take.
        columnOfField.emplace_back(schema.columns.size());
        schema.columns.push_back({field.name, KindOf(field)});
    }
    schema.indexes = ParseIndexes(table, columnOfField);
    return schema;
}

// Views and virtual tables of the same name do not count. The schema name must match exactly,
// while the table name ignores ASCII case.
bool TableExists(Connection& connection, std::string_view schema, std::string_view name) {
    Statement exists = connection.Prepare(
        "SELECT 1 FROM pragma_table_list WHERE schema = ?1 AND name = ?2 COLLATE NOCASE AND type = 'table'");
    exists.Bind(1, std::string(schema)).Bind(2, std::string(name));
    return exists.Step();
}

void EnsureTable(Connection& connection, std::string_view schema, const TableSchema& table, IndexScope scope) {
    // A table that is whole is only read, so a station opens it while another holds the write lock.
    if (NothingToCreate(connection, schema, table, scope)) {
        // NothingToCreate looks only for the table and its indexes, so the columns still need
        // checking.
        CheckColumns(connection, schema, table);
        return;
    }
    // Checked and created in one transaction: two processes opening a new table cannot both
    // find it missing.
    connection.Begin();
    try {
        CreateOrCheck(connection, schema, table, scope);
        connection.Commit();
    } catch (...) {
        // SQLite's schema changes are transactional: if a later index fails, the table created
        // before it disappears too, and the caller gets the original error.
        connection.Rollback();
        throw;
    }
}

}  // namespace velta::storage

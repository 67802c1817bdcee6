/*
 * Draws new numbers from a counter row per table, and finds the field and the record such a number
 * belongs to. NextRecordNumber tries three sources in turn: what is left of a block this
 * connection reserved, an UPDATE of the existing counter, and last a transaction that may create
 * the counter. Advance and Start both leave last_number at the highest number given out or
 * reserved, so the next draw begins one above it. RecordNumberColumn decides where a new counter
 * starts as well as which column BookmarkOfRecordNumber searches.
 */
#include "storage/record_numbers.h"

#include <sqlite3.h>

#include <optional>
#include <string>

#include "storage/record_number_blocks.h"
#include "storage/sql_text.h"

namespace velta::storage {

namespace {

constexpr std::string_view kCounters = "velta_record_numbers";

// The counter's new last number after `count` more; nullopt when the table has no counter yet.
std::optional<int64_t> Advance(Connection& connection, const std::string& counters, const std::string& table,
                               int64_t count = 1) {
    // An UPDATE that matches no row returns none, which is how a missing counter shows. SQLite
    // makes all changes of a RETURNING statement in its first step, so one Step is enough.
    Statement advance = connection.Prepare("UPDATE " + counters +
                                           " SET last_number = last_number + ?2 WHERE table_name = ?1"
                                           " RETURNING last_number");
    advance.Bind(1, table);
    advance.Bind(2, count);
    if (!advance.Step()) return std::nullopt;
    return advance.ColumnInt(0);
}

int64_t Start(Connection& connection, const std::string& counters, const Table& table) {
    const TableSchema& schema = table.Schema();
    const std::string qualified = QualifiedName(table.Location().schema, schema.name);
    std::string highest = "(SELECT IFNULL(MAX(" + QuoteIdentifier(kBookmarkColumn) + "), 0) FROM " + qualified + ")";
    // With two arguments SQLite's MAX is the scalar function, which is NULL if either argument is;
    // the inner IFNULL prevents that for an empty table. Bookmarks up to 7 and field values up to
    // 12 start the counter at 13, an empty table at 1.
    if (auto column = RecordNumberColumn(schema)) {
        highest = "MAX(" + highest + ", (SELECT IFNULL(MAX(" + QuoteIdentifier(schema.columns[*column].name) +
                  "), 0) FROM " + qualified + "))";
    }
    Statement start =
        connection.Prepare("INSERT INTO " + counters + " VALUES (?1, " + highest + " + 1) RETURNING last_number");
    start.Bind(1, schema.name);
    start.Step();
    return start.ColumnInt(0);
}

}  // namespace

std::optional<size_t> RecordNumberColumn(const TableSchema& schema) {
    const IndexDefinition* numbering = nullptr;
    // The lowest index number is tracked, so the order of the list does not matter. A unique index
    // over several columns or a non-integer one is passed over, even when its number is lower.
    for (const IndexDefinition& index : schema.indexes)
        if (index.unique && index.columns.size() == 1 &&
            schema.columns[index.columns[0]].kind == ColumnKind::kInteger &&
            (numbering == nullptr || index.number < numbering->number))
            numbering = &index;
    if (numbering == nullptr) return std::nullopt;
    return numbering->columns[0];
}

std::optional<int64_t> BookmarkOfRecordNumber(Table& table, int64_t number) {
    auto column = RecordNumberColumn(table.Schema());
    if (!column) return std::nullopt;
    Statement find = table.Database().Prepare("SELECT " + QuoteIdentifier(kBookmarkColumn) + " FROM " +
                                              QualifiedName(table.Location().schema, table.Name()) + " WHERE " +
                                              QuoteIdentifier(table.Schema().columns[*column].name) + " = ?1");
    find.Bind(1, number);
    if (!find.Step()) return std::nullopt;
    return find.ColumnInt(0);
}

int64_t NextRecordNumber(Table& table) {
    Connection& connection = table.Database();
    const std::string counters = QualifiedName(table.Location().schema, kCounters);
    const RecordNumberBlocks::Counter counter{counters, table.Name()};
    RecordNumberBlocks* blocks = OwnNumberBlocks(connection);
    if (blocks != nullptr) {
        if (auto number = blocks->Draw(counter)) return *number;
    }
    // Once the table has its counter, the one UPDATE is atomic on its own: a run drawing a number
    // for every record needs no savepoint and no schema statement for it.
    const std::string countersName(kCounters);
    // Without a column name this call only asks whether the table exists, and it prepares no
    // statement. Any other result falls through to the creating transaction.
    if (sqlite3_table_column_metadata(connection.Handle(), table.Location().schema.c_str(), countersName.c_str(),
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK) {
        const int64_t count = blocks != nullptr ? blocks->NextSize(counter) : 1;
        if (auto end = Advance(connection, counters, table.Name(), count)) {
            // The counter already stands at the end of the block: from 40, a count of 8 gives 48,
            // and the block is 41 to 48. With a count of 1, first and end are the same.
            const int64_t first = *end - count + 1;
            if (blocks != nullptr) blocks->Reserved(counter, first, *end);
            return first;
        }
    }
    // One transaction (a savepoint inside the caller's): two processes drawing the first number
    // of a table cannot both create its counter.
    connection.Begin();
    int64_t number = 0;
    try {
        connection.Execute("CREATE TABLE IF NOT EXISTS " + counters +
                           " (table_name TEXT PRIMARY KEY COLLATE NOCASE, last_number INTEGER NOT NULL)");
        // Tried again under the transaction: another connection may have added the row since the
        // check above, and Start's INSERT would then break the primary key.
        auto advanced = Advance(connection, counters, table.Name());
        number = advanced ? *advanced : Start(connection, counters, table);
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
    if (blocks != nullptr) blocks->Reserved(counter, number, number);
    return number;
}

}  // namespace velta::storage

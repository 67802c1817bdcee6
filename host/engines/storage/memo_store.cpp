/*
 * Keeps each text as one table row and gives out the row's id as its handle. The constructor
 * creates the table if it is absent, so the statements in the other methods can rely on it.
 * DocText builds on Text and shortens only the returned copy, never the stored row.
 */
#include "storage/memo_store.h"

#include "storage/sql_text.h"
#include "values/text.h"

namespace velta::storage {

namespace {

constexpr size_t kMaxDocText = 0xFFFE;

}  // namespace

MemoStore::MemoStore(Connection& connection, std::string schema)
    : connection_(connection), table_(QualifiedName(schema, "velta_memo")) {
    // AUTOINCREMENT stops SQLite from giving a deleted row's id to a new one, so a stale handle
    // finds nothing rather than another text.
    connection_.Execute("CREATE TABLE IF NOT EXISTS " + table_ +
                        " (handle INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL)");
}

int64_t MemoStore::Add(std::string_view text) {
    connection_.Prepare("INSERT INTO " + table_ + " (text) VALUES (?1)").Bind(1, std::string(text)).Run();
    return sqlite3_last_insert_rowid(connection_.Handle());
}

bool MemoStore::Replace(int64_t handle, std::string_view text) {
    connection_.Prepare("UPDATE " + table_ + " SET text = ?2 WHERE handle = ?1")
        .Bind(1, handle)
        .Bind(2, std::string(text))
        .Run();
    // SQLite counts a matched row as changed even when the new text equals the old one, so false
    // means that no row has the handle.
    return sqlite3_changes(connection_.Handle()) > 0;
}

bool MemoStore::Remove(int64_t handle) {
    connection_.Prepare("DELETE FROM " + table_ + " WHERE handle = ?1").Bind(1, handle).Run();
    return sqlite3_changes(connection_.Handle()) > 0;
}

std::optional<std::string> MemoStore::Text(int64_t handle) {
    Statement select = connection_.Prepare("SELECT text FROM " + table_ + " WHERE handle = ?1");
    select.Bind(1, handle);
    if (!select.Step()) return std::nullopt;
    return std::get<std::string>(select.Column(0));
}

std::optional<std::string> MemoStore::DocText(int64_t handle) {
    auto text = Text(handle);
    if (!text) return std::nullopt;
    // The two length bytes count toward the limit, which leaves 65532 bytes for the text and keeps
    // the sum within 16 bits. A text of 5 bytes gets length 7, stored as 07 00.
    const size_t bytes = values::Utf8FitBytes(*text, kMaxDocText - 2);
    const auto length = static_cast<uint16_t>(bytes + 2);
    std::string prefixed{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    return prefixed.append(*text, 0, bytes);
}

}  // namespace velta::storage

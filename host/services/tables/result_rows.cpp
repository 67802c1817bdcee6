/*
 * Keeps a set of rows in memory with a cursor over them, loading each row it lands on into the
 * descriptor's fields, and moves the set into a database table when memory will not do. Replace
 * decides between the two, and Spill forces the move later while carrying the cursor over to the
 * table. Both go through Write, which clears held_; from then on the table has the position, and
 * later refills are written at once. Bookmarks number the rows from firstBookmark_ in memory and
 * in the table alike.
 */
#include "tables/result_rows.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "storage/sql_text.h"
#include "storage/statement.h"
#include "storage/storage_error.h"

namespace velta::host {

namespace {

// Gives a value the form its column stores it in, as the column's affinity would; false when only
// the table can tell (a number in a text column, a text in a number column, a fraction in an
// integer column...). A missing value is the column's empty one: result columns hold no NULL.
bool ToColumnForm(storage::SqlValue& value, storage::ColumnKind kind) {
    using storage::ColumnKind;
    if (std::holds_alternative<std::monostate>(value)) {
        value = storage::EmptyValue(kind);
        return true;
    }
    switch (kind) {
        case ColumnKind::kInteger:
            return std::holds_alternative<int64_t>(value);
        case ColumnKind::kReal:
            // An integer 5 becomes 5.0 here, so a whole number does not force the set out of
            // memory.
            if (const auto* integer = std::get_if<int64_t>(&value)) value = static_cast<double>(*integer);
            return std::holds_alternative<double>(value);
        case ColumnKind::kDate:
        case ColumnKind::kText:
            return std::holds_alternative<std::string>(value);
        case ColumnKind::kBlob:
            return std::holds_alternative<storage::Blob>(value);
    }
    return false;
}

void Run(sqlite3* db, sqlite3_stmt* statement) {
    const int step = sqlite3_step(statement);
    // Reset comes before the check so that the statement can run again even after a failed step.
    sqlite3_reset(statement);
    if (step != SQLITE_DONE) throw storage::StorageError(sqlite3_errmsg(db));
}

}  // namespace

ResultRows::ResultRows(storage::Table& table, const TableDescr& descriptor)
    : table_(table), descriptor_(descriptor), binding_(descriptor, table.Schema()), db_(table.Database().Handle()) {}

ResultRows::~ResultRows() {
    // Finalizing a null statement does nothing, so a set that was never written needs no special
    // case.
    for (sqlite3_stmt* statement : {begin_, clear_, insert_, end_}) sqlite3_finalize(statement);
}

// The table and the refill's statements are made at the first write: most results never need them.
void ResultRows::PrepareWrites() {
    if (insert_ != nullptr) return;
    table_.EnsureCreated();
    const std::string name = storage::QualifiedName(table_.Location().schema, table_.Name());
    std::string columns = storage::QuoteIdentifier(storage::kBookmarkColumn), markers = "?";
    for (const storage::Column& column : table_.Schema().columns) {
        columns += ", " + storage::QuoteIdentifier(column.name);
        markers += ", ?";
    }
    const std::string insert = "INSERT INTO " + name + " (" + columns + ") VALUES (" + markers + ")";
    const std::pair<std::string, sqlite3_stmt**> statements[] = {{"SAVEPOINT velta_rows", &begin_},
                                                                 {"DELETE FROM " + name, &clear_},
                                                                 {insert, &insert_},
                                                                 {"RELEASE velta_rows", &end_}};
    for (const auto& [text, statement] : statements) {
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, statement, nullptr) != SQLITE_OK) {
            // The message is copied before the cleanup, since further SQLite calls may overwrite
            // it. Nulling all four lets the next call start afresh, as insert_ alone tells whether
            // they are ready.
            std::string message = sqlite3_errmsg(db_);
            for (sqlite3_stmt** prepared : {&begin_, &clear_, &insert_, &end_}) {
                sqlite3_finalize(*prepared);
                *prepared = nullptr;
            }
            throw storage::StorageError(message);
        }
    }
}

void ResultRows::Replace(std::vector<std::vector<storage::SqlValue>>& rows, size_t heldLimit) {
    const std::vector<storage::Column>& columns = Schema().columns;
    // Each row needs a value for every column, in schema order. ToColumnForm stands before the &&
    // so that it still converts the remaining values after one has failed.
    bool ownForms = true;
    for (auto& row : rows)
        for (size_t c = 0; c < columns.size(); ++c) ownForms = ToColumnForm(row[c], columns[c].kind) && ownForms;
    // Moves the numbering past the old rows, so their bookmarks match none of the new ones: if 3
    // rows began at 1, the next set begins at 4. A leftover anchor_ goes stale the same way.
    firstBookmark_ += static_cast<int64_t>(rows_.size());
    rows_.swap(rows);
    place_ = Place::kTop;
    held_ = !written_ && ownForms && rows_.size() <= heldLimit;
    if (held_) return;
    Write();
    table_.Top();
}

void ResultRows::Spill() {
    if (!held_) return;
    Write();
    // An anchor from before the last Replace has no row here and is passed over.
    if (anchor_ && RowOf(*anchor_)) {
        // The table reads the row into the caller's fields, which may hold a key the caller is about to use.
        void* fields = table_.SaveRecordBuffer(descriptor_);
        table_.GotoBookmark(descriptor_, *anchor_);
        table_.RestoreRecordBuffer(descriptor_, fields);
        std::free(fields);
    }
    if (place_ == Place::kTop) table_.Top();
    if (place_ == Place::kBottom) table_.Bottom();
}

void ResultRows::Write() {
    PrepareWrites();
    table_.Database().ResetScans();  // the refill writes the table a scan may be reading
    // Clearing and refilling share one savepoint, so a failed insert brings the table's former
    // rows back.
    Run(db_, begin_);
    try {
        Run(db_, clear_);
        int64_t bookmark = firstBookmark_;
        for (const auto& row : rows_) {
            sqlite3_bind_int64(insert_, 1, bookmark++);
            // Parameter 1 is the bookmark and SQLite counts from 1, so column 0 binds to parameter
            // 2.
            for (size_t c = 0; c < row.size(); ++c) storage::BindValue(insert_, static_cast<int>(c) + 2, row[c]);
            Run(db_, insert_);
        }
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
        sqlite3_exec(db_, "ROLLBACK TO velta_rows; RELEASE velta_rows", nullptr, nullptr, nullptr);
        throw;
    }
    Run(db_, end_);
    held_ = false;
    written_ = true;
}

std::optional<size_t> ResultRows::RowOf(int64_t bookmark) const {
    if (bookmark < firstBookmark_ || bookmark - firstBookmark_ >= Count()) return std::nullopt;
    return static_cast<size_t>(bookmark - firstBookmark_);
}

bool ResultRows::Take(size_t row) {
    binding_.Load(rows_[row]);
    anchor_ = firstBookmark_ + static_cast<int64_t>(row);
    place_ = Place::kOn;
    return true;
}

// Stepping off either end leaves the fields alone and drops the anchor. With 3 rows, a forward
// move from row 2 gives kBottom, another one fails at once, and a backward move returns to row 2.
bool ResultRows::Move(bool forward) {
    if (place_ == (forward ? Place::kBottom : Place::kTop)) return false;
    std::optional<size_t> row;
    if (place_ == Place::kOn) {
        // On a record the anchor has a row, because Take sets both together and Replace resets the
        // place to kTop.
        const size_t current = *RowOf(*anchor_);
        if (forward && current + 1 < rows_.size()) row = current + 1;
        if (!forward && current > 0) row = current - 1;
    } else if (!rows_.empty()) {
        row = forward ? 0 : rows_.size() - 1;
    }
    if (row) return Take(*row);
    place_ = forward ? Place::kBottom : Place::kTop;
    anchor_.reset();
    return false;
}

bool ResultRows::LoadCurrent() {
    // Loads the anchored row into the fields again; without an anchor, or with a stale one, it
    // fails and leaves them untouched.
    const std::optional<size_t> row = anchor_ ? RowOf(*anchor_) : std::nullopt;
    return row && Take(*row);
}

storage::PositionState ResultRows::State() const {
    switch (place_) {
        case Place::kTop:
            return storage::PositionState::kTop;
        case Place::kBottom:
            return storage::PositionState::kBottom;
        case Place::kOn:
            break;
    }
    return storage::PositionState::kOnRecord;
}

std::optional<int64_t> ResultRows::Bookmark() const {
    if (place_ != Place::kOn) return std::nullopt;
    return anchor_;
}

bool ResultRows::GotoBookmark(int64_t bookmark) {
    const std::optional<size_t> row = RowOf(bookmark);
    return row && Take(*row);
}

}  // namespace velta::host

// The rows of an SQL result table. A small result stays in memory and serves the plain moves in
// bookmark order (top, bottom, next, previous, count, bookmarks, reading the current row) without
// SQL; any other operation first writes the rows into the table, which then serves it as any table.
// Bookmarks are drawn as the table draws them (never reused), so a row keeps its bookmark when it
// is written, and both ways give the module the same rows, order and bookmarks.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "storage/record_binding.h"
#include "storage/table.h"

namespace velta::host {

class ResultRows {
public:
    // Rows of more than this many records go to the table at once: a module that reads a bigger
    // result usually sets an index or a part on it, and the memory held per data set stays small.
    static constexpr size_t kHeldLimit = 1000;

    // `table` is the open result table of `descriptor`.
    ResultRows(storage::Table& table, const TableDescr& descriptor);
    ~ResultRows();
    ResultRows(const ResultRows&) = delete;
    ResultRows& operator=(const ResultRows&) = delete;

    const storage::TableSchema& Schema() const { return table_.Schema(); }

    // The rows of a new execution (one value per schema column) replace the previous ones, which
    // `rows` gets back for its storage, the position before the first. They stay in memory when there are at most
    // `heldLimit` of them, each value is of its column's own type, and the table never had to take rows yet (after that
    // the module works on the table, with whatever index or part it set there). Throws StorageError.
    void Replace(std::vector<std::vector<storage::SqlValue>>& rows, size_t heldLimit);

    bool Held() const { return held_; }
    // Writes held rows into the table, position and the caller's fields kept. Throws StorageError.
    void Spill();

    // The plain moves on held rows, answering as storage::Table does.
    void Top() { place_ = Place::kTop; }
    void Bottom() { place_ = Place::kBottom; }
    bool Next() { return Move(true); }
    bool Prev() { return Move(false); }
    bool LoadCurrent();
    bool HasRecord() const { return place_ == Place::kOn; }
    storage::PositionState State() const;
    int64_t Count() const { return static_cast<int64_t>(rows_.size()); }
    std::optional<int64_t> Bookmark() const;
    bool GotoBookmark(int64_t bookmark);

private:
    enum class Place { kTop, kBottom, kOn };

    bool Move(bool forward);
    bool Take(size_t row);
    // Index of the row with `bookmark`, or null.
    std::optional<size_t> RowOf(int64_t bookmark) const;
    void PrepareWrites();
    void Write();

    storage::Table& table_;
    const TableDescr& descriptor_;
    storage::RecordBinding binding_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;  // a refill is one write of the temporary database
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* end_ = nullptr;
    std::vector<std::vector<storage::SqlValue>> rows_;
    int64_t firstBookmark_ = 1;  // of rows_[0]; the next rows start after the last
    bool held_ = false;
    bool written_ = false;  // the table took rows once
    Place place_ = Place::kTop;
    std::optional<int64_t> anchor_;  // bookmark of the last record read
};

}  // namespace velta::host

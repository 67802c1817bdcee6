// An open table: the cursor state that every module of the process shares for one table name
// (current index, part, range, position) over one SQLite table. Each module keeps its own field
// storage, so every call that reads or writes a record names the caller's descriptor, and rows
// are copied between the current record and that descriptor's fields.
//
// Order within an index is the order of its key fields, then the bookmark; without an index it
// is the bookmark alone. Moves answer true when a record was read into the caller's fields and
// false at the ends, and leave the fields alone when they answer false.
//
// A move seeks from the position with one statement over the rows in order. Asked to, it keeps
// that statement open (see open_scan.h), and the next move in the same direction steps it instead
// of seeking again, as long as the cursor is still exactly where the statement left it; anything
// else seeks again.
//
// A temporary table keeps its non-unique indexes only while they serve: it is created without them,
// and a delete of many rows that empties it drops them, so that the rows written next maintain only
// the unique indexes. Each is built again, by one sort, before the first read through it and when
// a transaction is committed through the table. The answers are the same with or without them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/column_affinity.h"
#include "storage/connection.h"
#include "storage/open_scan.h"
#include "storage/record_binding.h"
#include "storage/record_locks.h"
#include "storage/sql_filter.h"
#include "storage/table_schema.h"
#include "storage/table_texts.h"
#include "velta/abi/fd.h"

namespace velta::storage {

// Where a table lives: its connection and schema ("main", "root" or "temp") and the name of the
// database that holds it, which keys its record locks.
struct TableLocation {
    Connection* connection = nullptr;
    std::string schema;
    std::string database;
    bool temporary = false;
};

enum class PositionState : uint32_t {
    kNone = 0,      // never positioned, or the position was given up
    kTop = 1,       // before the first record
    kBottom = 2,    // after the last record
    kOnRecord = 3,  // on a current record
    kBetween = 4,   // between two records: after a step, a delete or a key search that missed
};

using PositionHandle = uint64_t;

// What a move does with its statement: ends it, so the next move reads afresh, or keeps it for
// the next move (only while a module's call runs: an open statement holds a read snapshot).
enum class ScanHold { kEnd, kKeep };

class Table {
public:
    // A table made `now` is created, or checked, in its database by the constructor, which throws
    // StorageError. One made `deferred` exists there only from its first EnsureCreated: an SQL result
    // read from memory never needs it, and creating and dropping it would cost every query.
    enum class Creation { kNow, kDeferred };
    Table(TableSchema schema, TableLocation location, RecordLocks& locks, Creation creation = Creation::kNow);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& Name() const { return schema_.name; }
    const TableSchema& Schema() const { return schema_; }
    const TableLocation& Location() const { return location_; }
    Connection& Database() const { return *location_.connection; }
    bool Created() const { return created_; }
    // Creates a deferred table in its database; throws StorageError.
    void EnsureCreated();
    // Builds every index the temporary table goes without (see above); throws StorageError.
    void BuildIndexes();

    // Descriptors of the modules that opened the table; every call that names a descriptor
    // must name one attached here (StorageError otherwise).
    void Attach(const TableDescr& descriptor);
    // False when the descriptor was not attached.
    bool Detach(const TableDescr& descriptor);
    bool HasCallers() const { return !callers_.empty(); }

    // Indexes. Index 0 means none: bookmark order, and no keyed access.
    bool SetIndex(uint32_t number);
    uint32_t CurrentIndex() const { return cursor_.index; }
    bool HasIndex(uint32_t number) const;
    // Adds an index with duplicates from a comma-separated list of field names, for this process's
    // cursor only (SQLite sorts without an index of its own); false when the number is taken or a
    // name is unknown.
    bool DefineIndex(uint32_t number, std::string_view fieldNames);

    // Restricts the table to the records whose first n key fields of the current index equal
    // the caller's fields; n = 0 lifts it. False, with nothing changed, without a current index
    // or for more fields than the index has. Part and range are two independent restrictions.
    bool SetPart(const TableDescr& caller, unsigned n);
    // As SetPart; answers whether any record lies within the table's restrictions.
    bool SetRange(const TableDescr& caller, unsigned n);

    void Top();
    void Bottom();
    bool Next(const TableDescr& caller, ScanHold hold = ScanHold::kEnd);
    bool Prev(const TableDescr& caller, ScanHold hold = ScanHold::kEnd);
    // After a read, the next Next (StepBack) or Prev (StepForward) reads the same record again.
    bool StepBack();
    bool StepForward();
    // Gives up the current record; a scan goes on after it.
    bool Unposition();
    bool HasRecord() const { return cursor_.place == Place::kOn; }
    PositionState State() const;

    // Reads the first record (within the restrictions) whose key on the current index equals the
    // caller's key fields. A partial key: key fields after the last non-empty one are not
    // compared. On a miss the position is where the key would be, so Next reads the first
    // record after it.
    bool GetKey(const TableDescr& caller);
    // Whether a record with the caller's full key exists on an index, restrictions aside; the
    // position does not change.
    bool KeyExists(const TableDescr& caller, uint32_t index);
    // Reads the current record again.
    bool LoadCurrent(const TableDescr& caller);

    std::optional<int64_t> Bookmark() const;
    bool GotoBookmark(const TableDescr& caller, int64_t bookmark);

    // Appends the caller's fields as a new record, which becomes current. False for a duplicate
    // key.
    bool Insert(const TableDescr& caller);
    // Writes the caller's fields to the current record. False without one or for a duplicate key.
    bool Update(const TableDescr& caller);
    // Deletes the current record; Next then reads the record after it.
    bool Delete();
    // Deletes every record within the restrictions and answers how many.
    int64_t DeleteAll();
    void ClearRecord(const TableDescr& caller);

    // A copy of the caller's fields from the C allocator, to be freed with free().
    void* SaveRecordBuffer(const TableDescr& caller) const;
    // False for a copy of another table; a null copy is ignored (true, nothing changed).
    bool RestoreRecordBuffer(const TableDescr& caller, const void* copy) const;

    // Index, restrictions and position. Restoring consumes the handle; Free discards it. Both
    // answer false for an unknown handle.
    PositionHandle SavePosition();
    bool RestorePosition(PositionHandle handle);
    bool FreePosition(PositionHandle handle);

    int64_t CountAll() const;
    // Records within the restrictions, at most `limit` when it is not 0.
    int64_t Count(int64_t limit = 0);

    // Record locks: of the current record, or of a record given by its bookmark.
    bool LockCurrent();
    bool UnlockCurrent();
    // Deletes the current record, then releases its lock.
    bool UnlockDelete();
    bool LockAt(int64_t bookmark);
    bool UnlockAt(int64_t bookmark);
    bool IsLockedAt(int64_t bookmark);

    // The table's flag word; answers the previous one.
    uint32_t SetFlags(uint32_t flags);
    uint32_t Flags() const { return flags_; }

private:
    enum class Place { kNone, kTop, kBottom, kOn, kBefore, kAfter };

    struct Row {
        int64_t bookmark = 0;
        std::vector<SqlValue> values;  // one per schema column
    };
    // The record the position refers to; a missed key search leaves a probe that holds only the
    // key values and sorts before every record with that key.
    struct Anchor {
        Row row;
        bool probe = false;
    };
    struct Restriction {
        std::vector<size_t> columns;
        std::vector<SqlValue> values;
        bool operator==(const Restriction&) const = default;
    };
    struct Cursor {
        uint32_t index = 0;
        Restriction part;
        Restriction range;
        Place place = Place::kNone;
        std::optional<Anchor> anchor;
    };
    struct Caller {
        RecordBinding binding;
        size_t opens = 0;
    };
    // What the open scan's statement was sought for, and the last row it gave.
    struct Scanned {
        uint32_t index = 0;
        Restriction part;
        Restriction range;
        bool forward = true;
        int64_t last = 0;
    };

    const RecordBinding& BindingOf(const TableDescr& caller) const;
    const IndexDefinition* Index() const;
    // Whether the table builds its non-unique indexes late (a created temporary table); what it
    // knows of them is first brought up to date with the connection's rollbacks.
    bool BuildsIndexesLate();
    // Before a read through the index: builds it when the temporary table goes without it.
    void BuildIndex(uint32_t number);
    // Counts every non-unique index of a temporary table as one to build, unless built again.
    void MarkUnbuilt();
    // Drops the non-unique indexes of an emptied temporary table.
    void ShedIndexes();
    bool Restricted() const { return !cursor_.part.columns.empty() || !cursor_.range.columns.empty(); }
    std::vector<size_t> KeyColumns() const;
    std::vector<std::string> OrderColumns() const;
    std::vector<SqlValue> AnchorKey() const;
    SqlFilter Restrictions() const;
    std::optional<Restriction> RestrictionOf(const TableDescr& caller, unsigned n) const;

    std::optional<Row> ReadByBookmark(int64_t bookmark) const;
    // Puts the columns and values of the part and the range into `equal_` and `params_`.
    void CollectRestrictions() const;
    // Binds the first `count` of `params_` from parameter 1 on.
    void BindParams(Statement& statement, size_t count) const;
    // Whether the columns `equal_` names store the first of `params_` as they are.
    bool StoredAsBound();
    Row ReadRow(const Statement& statement) const;
    bool Take(const TableDescr& caller, std::optional<Row> row);
    bool Move(const TableDescr& caller, bool forward, ScanHold hold);
    // Whether stepping the open scan gives what seeking from the position would.
    bool Continues(bool forward) const;
    Statement& Seek(bool forward);
    void ReadInto(const Statement& statement, Row& row) const;
    LockKey KeyOf(int64_t bookmark) const;

    TableSchema schema_;
    bool created_;
    TableLocation location_;
    RecordLocks& locks_;
    std::string qualified_;
    std::string selectList_;
    std::vector<std::string> quotedColumns_;
    mutable TableTexts texts_;
    // Of the columns as the database declares them, read on the first write.
    std::vector<Affinity> affinities_;
    // Columns and parameter values of the call in progress, kept to spare allocations.
    mutable std::vector<size_t> equal_;
    mutable std::vector<SqlValue> params_;
    std::map<const TableDescr*, Caller> callers_;
    // The last caller found: a scan names the same one on every move.
    mutable const Caller* lastCaller_ = nullptr;
    mutable const TableDescr* lastDescriptor_ = nullptr;
    Cursor cursor_;
    OpenScan scan_;
    Scanned scanned_;
    Row spare_;  // the storage the next scanned row is read into
    std::map<PositionHandle, Cursor> saved_;
    PositionHandle nextHandle_ = 1;
    uint32_t flags_ = 0;
    // Non-unique indexes of a temporary table that the database may lack, and the connection's
    // rollback count when that was last known.
    std::set<uint32_t> unbuilt_;
    uint64_t rollbacksSeen_ = 0;
};

}  // namespace velta::storage

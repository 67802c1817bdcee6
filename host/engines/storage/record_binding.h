// How one caller's descriptor maps onto a shared table: every data field of the descriptor to its
// column, by name. Modules describe the same table with their own descriptors and storage, so the
// table copies rows into and out of whichever binding a call names.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "storage/sql_value.h"
#include "storage/table_schema.h"
#include "velta/abi/fd.h"

namespace velta::storage {

struct BoundField {
    const MeroFD* field = nullptr;
    size_t column = 0;
    ColumnKind kind = ColumnKind::kInteger;  // KindOf(*field), kept for the rows a scan loads
};

class RecordBinding {
public:
    // Throws StorageError when a data field of the descriptor has no column in the table.
    RecordBinding(const TableDescr& descriptor, const TableSchema& schema);

    const std::vector<BoundField>& Fields() const { return fields_; }
    const BoundField* FieldOf(size_t column) const;
    size_t ColumnCount() const { return fieldOfColumn_.size(); }
    // Whether every column of the table has a field here.
    bool CoversEveryColumn() const { return coversEveryColumn_; }

    // The column value of the field bound to `column`. Throws StorageError when none is bound.
    SqlValue Value(size_t column) const;
    // Writes a row (one value per schema column) into the storage of every bound field: all
    // fields convert first, so a value that does not fit leaves the whole buffer unchanged.
    void Load(const std::vector<SqlValue>& row) const;
    // Empties every bound field.
    void Clear() const;

private:
    std::string table_;
    std::vector<BoundField> fields_;
    std::vector<std::optional<size_t>> fieldOfColumn_;
    bool coversEveryColumn_ = false;
    // Where each field converts to in `scratch_` before Load copies it: a scan loads every row,
    // so the conversion space is kept rather than allocated per row.
    std::vector<size_t> offsets_;
    mutable std::vector<unsigned char> scratch_;
};

}  // namespace velta::storage

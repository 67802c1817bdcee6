/*
 * Matches a descriptor's data fields to a table's columns once, at construction, then moves values
 * between field storage and rows in column order. The constructor records the mapping in both
 * directions and gives each field a slice of one scratch buffer. Load converts into that buffer
 * before it copies to the fields, so two Loads of one binding must not run at the same time.
 */
#include "storage/record_binding.h"

#include <algorithm>
#include <cstring>

#include "storage/field_codec.h"
#include "storage/storage_error.h"

namespace velta::storage {

RecordBinding::RecordBinding(const TableDescr& descriptor, const TableSchema& schema)
    : table_(schema.name), fieldOfColumn_(schema.columns.size()) {
    for (MeroFD* const* entry = descriptor.fields; entry && *entry; ++entry) {
        const MeroFD& field = **entry;
        if (field.kind != kFdData) continue;
        const auto column = field.name ? schema.ColumnNamed(field.name) : std::nullopt;
        if (!column) {
            throw StorageError("table " + schema.name + " has no column for field " +
                               (field.name ? field.name : "(unnamed)"));
        }
        if (!field.storage) {
            throw StorageError("field " + std::string(field.name) + " of " + schema.name + " has no storage");
        }
        // When two fields name the same column, the later one answers FieldOf and Value, while
        // Load still fills both.
        fieldOfColumn_[*column] = fields_.size();
        fields_.push_back({&field, *column, KindOf(field)});
        // Taken before the buffer grows, the offset marks where the field's slice starts. Fields
        // of 4 and 12 bytes give offsets 0 and 4.
        offsets_.push_back(scratch_.size());
        scratch_.resize(scratch_.size() + StorageBytes(field));
    }
    // The closing offset lets Load compute the last field's size as a difference too, 16 - 4 = 12
    // in that case.
    offsets_.push_back(scratch_.size());
    coversEveryColumn_ = std::all_of(fieldOfColumn_.begin(), fieldOfColumn_.end(),
                                     [](const std::optional<size_t>& field) { return field.has_value(); });
}

const BoundField* RecordBinding::FieldOf(size_t column) const {
    const auto& position = fieldOfColumn_.at(column);
    return position ? &fields_[*position] : nullptr;
}

SqlValue RecordBinding::Value(size_t column) const {
    const BoundField* bound = FieldOf(column);
    if (!bound) {
        throw StorageError("the caller's descriptor of " + table_ + " has no field for column " +
                           std::to_string(column + 1));
    }
    return ReadField(*bound->field);
}

void RecordBinding::Load(const std::vector<SqlValue>& row) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const BoundField& bound = fields_[i];
        WriteField(row.at(bound.column), *bound.field, bound.kind, offsets_[i + 1] - offsets_[i],
                   scratch_.data() + offsets_[i]);
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        const size_t size = offsets_[i + 1] - offsets_[i];
        if (size > 0) std::memcpy(fields_[i].field->storage, scratch_.data() + offsets_[i], size);
    }
}

void RecordBinding::Clear() const {
    for (const auto& bound : fields_) {
        std::memset(bound.field->storage, 0, StorageBytes(*bound.field));
    }
}

}  // namespace velta::storage

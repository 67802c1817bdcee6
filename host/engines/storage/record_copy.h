// Saved copies of a record buffer. A copy is one block from the C allocator (the caller frees it
// with free()) that names its table and holds each column's field bytes with the field's type, so
// any descriptor of the same table can take it back, even one whose fields differ in width.
#pragma once

#include <string_view>

#include "storage/record_binding.h"

namespace velta::storage {

void* SaveRecordCopy(std::string_view table, const RecordBinding& binding);

// False, with the buffer unchanged, for a copy of another table. Throws StorageError when a saved
// value does not fit the receiving field.
bool RestoreRecordCopy(std::string_view table, const RecordBinding& binding, const void* copy);

}  // namespace velta::storage

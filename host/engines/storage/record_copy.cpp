/*
 * Packs a record's field storage into one self-describing block and unpacks it into a binding of
 * the same table. Save and restore walk the same layout with a moving cursor, so a change to the
 * order or size of what one writes must be made in the other as well. Columns pair up by position.
 * Restore copies bytes where the field shapes agree and otherwise converts through ReadField and
 * WriteField.
 */
#include "storage/record_copy.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "storage/field_codec.h"

namespace velta::storage {

namespace {

// Block layout: Header, the table name, then per column a ColumnHeader and its bytes (none for a
// column the saving descriptor does not bind).
constexpr uint64_t kMagic = 0x7665'6c74'6172'6563;  // "veltarec"

struct Header {
    uint64_t magic;
    uint32_t nameBytes;
    uint32_t columns;
};

struct ColumnHeader {
    uint32_t type;
    uint32_t bytes;
    uint16_t length;
    uint8_t decimals;
    uint8_t bound;
};

// Copies instead of casting the pointer, because the name and field bytes before it can leave the
// cursor at an address not aligned for T.
template <typename T>
T ReadAt(const unsigned char*& cursor) {
    T value;
    std::memcpy(&value, cursor, sizeof value);
    cursor += sizeof value;
    return value;
}

template <typename T>
void WriteAt(unsigned char*& cursor, const T& value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

}  // namespace

void* SaveRecordCopy(std::string_view table, const RecordBinding& binding) {
    const size_t columns = binding.ColumnCount();
    // The sum must cover everything written below, as the writes do not check the block's end. A
    // 5-byte name and two columns, one bound to a 4-byte field, take 16 + 5 + 2 * 12 + 4 = 49
    // bytes.
    size_t total = sizeof(Header) + table.size() + columns * sizeof(ColumnHeader);
    for (const auto& bound : binding.Fields()) total += StorageBytes(*bound.field);
    auto* block = static_cast<unsigned char*>(std::malloc(total));
    if (!block) throw std::bad_alloc();
    unsigned char* cursor = block;
    WriteAt(cursor, Header{kMagic, static_cast<uint32_t>(table.size()), static_cast<uint32_t>(columns)});
    std::memcpy(cursor, table.data(), table.size());
    cursor += table.size();
    for (size_t column = 0; column < columns; ++column) {
        const BoundField* bound = binding.FieldOf(column);
        if (!bound) {
            // The zeroed header says unbound with 0 bytes, so the reader goes straight on to the
            // next header.
            WriteAt(cursor, ColumnHeader{});
            continue;
        }
        const MeroFD& field = *bound->field;
        const auto bytes = static_cast<uint32_t>(StorageBytes(field));
        WriteAt(cursor, ColumnHeader{field.type, bytes, field.length, field.decimals, 1});
        std::memcpy(cursor, field.storage, bytes);
        cursor += bytes;
    }
    return block;
}

bool RestoreRecordCopy(std::string_view table, const RecordBinding& binding, const void* copy) {
    const auto* cursor = static_cast<const unsigned char*>(copy);
    const auto header = ReadAt<Header>(cursor);
    // No block size is passed in, so `copy` must point to a block that SaveRecordCopy made. The
    // length test comes before the name comparison and keeps it within the stored name. Table
    // names match without regard to case.
    if (header.magic != kMagic || header.nameBytes != table.size() || header.columns != binding.ColumnCount() ||
        strncasecmp(reinterpret_cast<const char*>(cursor), table.data(), table.size()) != 0) {
        return false;
    }
    cursor += header.nameBytes;
    // Every value converts before any field changes.
    std::vector<std::pair<const MeroFD*, std::vector<unsigned char>>> converted;
    for (size_t column = 0; column < header.columns; ++column) {
        const auto saved = ReadAt<ColumnHeader>(cursor);
        const unsigned char* bytes = cursor;
        // Moves past the saved bytes before the skip below, or the next header would be read from
        // the middle of this column's data.
        cursor += saved.bytes;
        const BoundField* bound = binding.FieldOf(column);
        if (!saved.bound || !bound) continue;
        const MeroFD& target = *bound->field;
        std::vector<unsigned char> value(StorageBytes(target));
        if (saved.type == target.type && saved.length == target.length && saved.decimals == target.decimals) {
            std::memcpy(value.data(), bytes, value.size());
        } else {
            // Describes the saved bytes as a field of their old shape, so that ReadField can
            // decode them and WriteField can fit the value to the receiving field.
            MeroFD source;
            source.name = target.name;
            source.storage = const_cast<unsigned char*>(bytes);
            source.type = saved.type;
            source.length = saved.length;
            source.decimals = saved.decimals;
            WriteField(ReadField(source), target, value.data());
        }
        converted.emplace_back(&target, std::move(value));
    }
    for (const auto& [field, value] : converted) {
        // An empty vector may return a null pointer, which memcpy must not be given even for 0
        // bytes.
        if (!value.empty()) std::memcpy(field->storage, value.data(), value.size());
    }
    return true;
}

}  // namespace velta::storage

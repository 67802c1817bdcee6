// What a field's type code says of its value: the storage bytes of a fixed-size value and the class
// that conversions between fields follow. The run time and the host's value engine both read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta {

// The type table has one entry per code from 0x00 to kLastFieldType; a code past it has no size.
inline constexpr uint32_t kLastFieldType = 0x87;

namespace field_types_detail {

constexpr std::array<uint32_t, kLastFieldType + 1> MakeSizeTable() {
    std::array<uint32_t, kLastFieldType + 1> sizes{};
    sizes.fill(1);
    sizes[0x00] = 0;
    struct Entry {
        uint32_t type;
        uint32_t size;
    };
    constexpr Entry kListed[] = {
        {0x02, 2}, {0x03, 4}, {0x04, 4}, {0x05, 8}, {0x06, 8}, {0x07, 2},  {0x0E, 16}, {0x12, 2}, {0x13, 4}, {0x14, 8},
        {0x15, 8}, {0x18, 4}, {0x19, 4}, {0x51, 2}, {0x52, 4}, {0x53, 6},  {0x54, 8},  {0x56, 2}, {0x57, 4}, {0x58, 6},
        {0x59, 8}, {0x5A, 2}, {0x5B, 2}, {0x5C, 4}, {0x5D, 4}, {0x5E, 12}, {0x83, 19}, {0x85, 6}, {0x86, 6}, {0x87, 16},
    };
    for (const Entry& entry : kListed) sizes[entry.type] = entry.size;
    return sizes;
}

inline constexpr std::array<uint32_t, kLastFieldType + 1> kSizes = MakeSizeTable();

}  // namespace field_types_detail

// Storage bytes of a fixed-size value: 0 for code 0x00 and for a code past the table, 1 for a code
// the table does not list.
constexpr uint32_t FieldTypeSize(uint32_t type) {
    return type <= kLastFieldType ? field_types_detail::kSizes[type] : 0;
}

// Storage bytes of a field of that type and length: a text's characters at their widest with the
// terminator, a byte field's length, else its type's fixed size.
constexpr size_t FieldStorageBytes(uint32_t type, size_t length) {
    if (type == kTypeText) return TextBytes(length);
    if (type == kTypeBytes) return length;
    return FieldTypeSize(type);
}

// Type classes; a conversion between fields follows the class of the receiving type.
enum FieldTypeClass : int { kClassText = 1, kClassNumeric = 2, kClassDate = 3, kClassTime = 4, kClassOther = 99 };

constexpr FieldTypeClass ClassOfFieldType(uint32_t type) {
    if (type == 0x02 || type == 0x03 || (type >= 0x10 && type <= 0x15) || (type >= 0x50 && type <= 0x59))
        return kClassNumeric;
    if (type == kTypeBytes || type == kTypeText) return kClassText;
    if (type == 0x07 || type == kTypeDate) return kClassDate;
    if (type == kTypeTime) return kClassTime;
    return kClassOther;
}

}  // namespace velta

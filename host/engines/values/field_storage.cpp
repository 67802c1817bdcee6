#include "values/field_storage.h"

#include <array>

namespace velta::values {
namespace {

constexpr uint32_t kTypeCount = 0x88;

constexpr std::array<uint32_t, kTypeCount> MakeSizeTable() {
    std::array<uint32_t, kTypeCount> sizes{};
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

constexpr std::array<uint32_t, kTypeCount> kTypeSizes = MakeSizeTable();

struct IntegerLayout {
    uint32_t width = 0;  // 0: not stored as an integer
    bool isSigned = true;
};

IntegerLayout LayoutOf(uint32_t type) {
    switch (type) {
        case 0x02:
        case 0x03:
        case 0x10:
        case 0x11:
        case 0x12:
        case 0x13:
        case 0x14:
        case 0x15:
        case 0x50:
        case 0x51:
        case 0x52:
        case 0x53:
        case 0x54:
        case 0x55:
        case 0x56:
        case 0x57:
        case 0x58:
        case 0x59:
            return {TypeSize(type), true};
        case 0x5A:
        case 0x5B:
            return {2, false};
        default:
            return {};
    }
}

}  // namespace

uint32_t TypeSize(uint32_t type) { return type < kTypeCount ? kTypeSizes[type] : 0; }

int TypeClass(uint32_t type) {
    if (type == 0x02 || type == 0x03 || (type >= 0x10 && type <= 0x15) || (type >= 0x50 && type <= 0x59))
        return kClassNumeric;
    if (type == 0x80 || type == 0x81) return kClassText;
    if (type == 0x07 || type == 0x5A) return kClassDate;
    if (type == 0x5B) return kClassTime;
    return kClassOther;
}

bool IsScaledType(uint32_t type) { return type >= 0x50 && type <= 0x59; }

bool ReadStoredInteger(const void* storage, uint32_t type, int64_t& out) {
    const IntegerLayout layout = LayoutOf(type);
    if (layout.width == 0 || storage == nullptr) return false;
    const auto* bytes = static_cast<const unsigned char*>(storage);
    uint64_t raw = 0;
    for (uint32_t i = 0; i < layout.width; ++i) raw |= uint64_t{bytes[i]} << (8 * i);
    const uint32_t unusedBits = 64 - 8 * layout.width;
    if (layout.isSigned && unusedBits > 0) {
        // Move the sign bit to the top, then shift back arithmetically to extend it.
        out = static_cast<int64_t>(raw << unusedBits) >> unusedBits;
    } else {
        out = static_cast<int64_t>(raw);
    }
    return true;
}

bool WriteStoredInteger(void* storage, uint32_t type, int64_t value) {
    const IntegerLayout layout = LayoutOf(type);
    if (layout.width == 0 || storage == nullptr) return false;
    const uint32_t bits = 8 * layout.width;
    if (layout.isSigned) {
        if (bits < 64) {
            const int64_t limit = int64_t{1} << (bits - 1);
            if (value < -limit || value >= limit) return false;
        }
    } else if (value < 0 || value >= (int64_t{1} << bits)) {
        return false;
    }
    const auto raw = static_cast<uint64_t>(value);
    auto* bytes = static_cast<unsigned char*>(storage);
    for (uint32_t i = 0; i < layout.width; ++i) bytes[i] = static_cast<unsigned char>(raw >> (8 * i));
    return true;
}

}  // namespace velta::values

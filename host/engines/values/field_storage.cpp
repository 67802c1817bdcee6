/*
 * Moves numbers, dates and times between raw storage bytes and a 64-bit integer. A type code is
 * first mapped to a width and signedness; a width of 0 marks a type with no integer form, which
 * both directions refuse along with null storage. Reading assembles the bytes and extends the
 * sign, while writing checks the range before touching a byte.
 */
#include "values/field_storage.h"

namespace velta::values {
namespace {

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
            return {FieldTypeSize(type), true};
        case 0x5A:
        case 0x5B:
            return {2, false};
        default:
            return {};
    }
}

}  // namespace

bool IsScaledType(uint32_t type) { return type >= 0x50 && type <= 0x59; }

bool ReadStoredInteger(const void* storage, uint32_t type, int64_t& out) {
    const IntegerLayout layout = LayoutOf(type);
    if (layout.width == 0 || storage == nullptr) return false;
    const auto* bytes = static_cast<const unsigned char*>(storage);
    uint64_t raw = 0;
    // Building the value from single bytes fixes little-endian order whatever the host's own, and
    // needs no alignment.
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
        // A width of 2 gives a limit of 32768, allowing -32768 to 32767. At 64 bits each int64_t
        // fits, and 1 shifted by 63 would not be a positive limit.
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

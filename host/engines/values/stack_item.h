// Items of the value stack and their conversion from and to field storage.
#pragma once

#include <cstdint>
#include <string>

#include "values/decimal.h"
#include "values/status.h"

namespace velta::values {

enum class ItemKind {
    kNumber,  // numeric class, and every result of arithmetic
    kDate,    // day number
    kTime,    // minutes since midnight
    kText,    // 0x81
    kBytes,   // 0x80, and the value of a type without conversions, kept as its stored bytes
};

struct StackItem {
    ItemKind kind = ItemKind::kNumber;
    uint32_t type = 0;    // the type pushed, or the type an operation gives its result
    Decimal number;       // kNumber
    uint16_t moment = 0;  // kDate, kTime
    std::string bytes;    // kText, kBytes

    int decimals() const { return kind == ItemKind::kNumber ? number.scale() : 0; }
};

// The value of a field: `decimals` scale the numbers of types 0x50..0x59 and must lie in
// 0..Decimal::kMaxScale for them; `length` is the characters of a text (0x81) or the bytes of a raw
// value (0x80).
Status ReadItem(const void* storage, uint32_t type, int decimals, uint32_t length, StackItem& out);

// Stores the item converted to the field's type, decimals and length, rounding half away from zero.
// A value the field cannot hold (a number too wide or too long as text, a date out of range) is
// kOverflow and leaves the storage unchanged. Texts are cut to the field; raw values are cleared,
// then take as many bytes as both hold.
Status WriteItem(const StackItem& item, void* storage, uint32_t type, int decimals, uint32_t length);

// Numbers, dates and times as numbers (a date is its day number); kTypeMismatch for the others.
Status ItemNumber(const StackItem& item, Decimal& out);

// The text form: numbers with `decimals` decimals, dates "dd.mm.yyyy", times "hh:mm", raw values up
// to their first zero byte; kTypeMismatch for a type without conversions.
Status ItemText(const StackItem& item, int decimals, std::string& out);

}  // namespace velta::values

/*
 * Converts between a field's storage and a StackItem. ReadItem chooses the item's kind from the
 * type code; WriteItem chooses a writer from the target type, and that writer asks for the number,
 * moment or text it needs and refuses kinds it cannot convert. Numbers travel as Decimal, dates
 * and times as integers, and both are stored through WriteStoredInteger, whose range check decides
 * what fits. ItemNumber and ItemText are the conversions the writers share.
 */
#include "values/stack_item.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "values/dates.h"
#include "values/field_storage.h"
#include "values/text.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::values {
namespace {

using velta::kTypeBytes;
using velta::kTypeDate;
using velta::kTypeText;
using velta::kTypeTime;

bool IsDateType(uint32_t type) { return type == kTypeDate; }
bool IsTimeType(uint32_t type) { return type == kTypeTime; }

// The decimals a numeric type keeps: its own for 0x50..0x59, none for plain integers.
Status StoredScale(uint32_t type, int decimals, int& scale) {
    scale = IsScaledType(type) ? decimals : 0;
    return scale >= 0 && scale <= Decimal::kMaxScale ? Status::kOk : Status::kInvalidArgument;
}

// Uses the unscaled value and ignores the scale, which is what a scaled field stores: 12.50 at 2
// decimals becomes 1250.
Status ToInt64(const Decimal& whole, int64_t& out) {
    if (whole.unscaled() < std::numeric_limits<int64_t>::min() ||
        whole.unscaled() > std::numeric_limits<int64_t>::max())
        return Status::kOverflow;
    out = static_cast<int64_t>(whole.unscaled());
    return Status::kOk;
}

Status StoreInteger(void* storage, uint32_t type, int64_t value) {
    return WriteStoredInteger(storage, type, value) ? Status::kOk : Status::kOverflow;
}

// A number for a numeric field: a blank text is 0, any other text must read as a number.
Status NumberForField(const StackItem& item, Decimal& out) {
    // Dates and times become their day number or minutes through ItemNumber, which refuses raw
    // items.
    if (item.kind != ItemKind::kText) return ItemNumber(item, out);
    if (TrimView(item.bytes).empty()) {
        out = Decimal();
        return Status::kOk;
    }
    return Decimal::Parse(item.bytes, out);
}

// The day number or minutes for a date or time field, from the same kind, a whole number or a text.
Status MomentForField(const StackItem& item, ItemKind wanted, int64_t& out) {
    if (item.kind == wanted) {
        out = item.moment;
        return Status::kOk;
    }
    if (item.kind == ItemKind::kNumber) {
        // A number is rounded to a whole day or minute, 1.5 becoming 2. Whether it fits the field
        // is checked later, by StoreInteger.
        Decimal whole;
        const Status status = item.number.Rescale(0, whole);
        return status == Status::kOk ? ToInt64(whole, out) : status;
    }
    if (item.kind != ItemKind::kText) return Status::kTypeMismatch;
    uint16_t parsed = 0;
    if (!(wanted == ItemKind::kDate ? ParseDate(item.bytes, parsed) : ParseTime(item.bytes, parsed)))
        return Status::kBadText;
    out = parsed;
    return Status::kOk;
}

// Each step runs only while status is kOk, so storage is touched last and stays unchanged on
// failure. The text "12.345" for a scaled type with 2 decimals parses as 12345 at scale 3, is
// rescaled to 1235 and stored as that integer.
Status WriteNumber(const StackItem& item, void* storage, uint32_t type, int decimals) {
    int scale = 0;
    Decimal value;
    Decimal stored;
    int64_t integer = 0;
    Status status = StoredScale(type, decimals, scale);
    if (status == Status::kOk) status = NumberForField(item, value);
    if (status == Status::kOk) status = value.Rescale(scale, stored);
    if (status == Status::kOk) status = ToInt64(stored, integer);
    return status == Status::kOk ? StoreInteger(storage, type, integer) : status;
}

Status WriteMoment(const StackItem& item, void* storage, uint32_t type, ItemKind wanted) {
    int64_t value = 0;
    const Status status = MomentForField(item, wanted, value);
    return status == Status::kOk ? StoreInteger(storage, type, value) : status;
}

Status WriteText(const StackItem& item, void* storage, uint32_t length) {
    std::string text;
    // A number printed as 12.50 needs a length of 5; with 4 the check below answers kOverflow,
    // while a text is cut.
    if (const Status status = ItemText(item, item.decimals(), text); status != Status::kOk) return status;
    // A cut text is still a text; a cut number would be a different number.
    if (item.kind != ItemKind::kText && item.kind != ItemKind::kBytes && Utf8Length(text) > length)
        return Status::kOverflow;
    CopyStr(static_cast<char*>(storage), text.c_str(), length);
    return Status::kOk;
}

Status WriteRaw(const StackItem& item, void* storage, uint32_t length) {
    if (item.kind != ItemKind::kText && item.kind != ItemKind::kBytes) return Status::kTypeMismatch;
    // Zeroing first fills the tail when the item is shorter than the field; a longer item is cut
    // without an error.
    std::memset(storage, 0, length);
    std::memcpy(storage, item.bytes.data(), std::min<size_t>(length, item.bytes.size()));
    return Status::kOk;
}

// Types without conversions pass unchanged between fields of the same type only.
Status WriteOpaque(const StackItem& item, void* storage, uint32_t type) {
    if (FieldTypeSize(type) == 0) return Status::kInvalidArgument;
    // For the same type ReadItem took exactly FieldTypeSize(type) bytes, which is why the copy
    // below can use the item's own size.
    if (item.kind != ItemKind::kBytes || item.type != type) return Status::kTypeMismatch;
    std::memcpy(storage, item.bytes.data(), item.bytes.size());
    return Status::kOk;
}

}  // namespace

Status ReadItem(const void* storage, uint32_t type, int decimals, uint32_t length, StackItem& out) {
    if (storage == nullptr) return Status::kInvalidArgument;
    // Built in a local and moved out at the end, so out keeps its value on each failure.
    StackItem item;
    item.type = type;
    const auto* bytes = static_cast<const char*>(storage);
    if (ClassOfFieldType(type) == kClassNumeric) {
        int scale = 0;
        int64_t value = 0;
        Status status = StoredScale(type, decimals, scale);
        if (status == Status::kOk)
            status = ReadStoredInteger(storage, type, value) ? Status::kOk : Status::kInvalidArgument;
        if (status == Status::kOk) status = Decimal::Make(value, scale, item.number);
        if (status != Status::kOk) return status;
        item.kind = ItemKind::kNumber;
    } else if (IsDateType(type) || IsTimeType(type)) {
        int64_t value = 0;
        ReadStoredInteger(storage, type, value);
        item.kind = IsDateType(type) ? ItemKind::kDate : ItemKind::kTime;
        item.moment = static_cast<uint16_t>(value);
    } else if (type == kTypeText) {
        // The scan stops at the first zero byte or at the storage limit, so a full field needs no
        // terminator. size_t keeps the product from wrapping in 32 bits. The text is then cut to
        // length characters, since narrow ones leave room for more.
        const std::string_view text(bytes, strnlen(bytes, kBytesPerChar * size_t{length}));
        item.kind = ItemKind::kText;
        item.bytes.assign(text.substr(0, Utf8PrefixBytes(text, length)));
    } else {
        // Raw values keep their full length, zero bytes included, and may be empty. For the other
        // types a size of 0 is refused.
        const size_t size = type == kTypeBytes ? length : FieldTypeSize(type);
        if (size == 0 && type != kTypeBytes) return Status::kInvalidArgument;
        item.kind = ItemKind::kBytes;
        item.bytes.assign(bytes, size);
    }
    out = std::move(item);
    return Status::kOk;
}

Status WriteItem(const StackItem& item, void* storage, uint32_t type, int decimals, uint32_t length) {
    if (storage == nullptr) return Status::kInvalidArgument;
    // Text and raw targets are the ones sized by length; the numeric writer alone uses decimals.
    if (type == kTypeText) return WriteText(item, storage, length);
    if (type == kTypeBytes) return WriteRaw(item, storage, length);
    if (ClassOfFieldType(type) == kClassNumeric) return WriteNumber(item, storage, type, decimals);
    if (IsDateType(type)) return WriteMoment(item, storage, type, ItemKind::kDate);
    if (IsTimeType(type)) return WriteMoment(item, storage, type, ItemKind::kTime);
    return WriteOpaque(item, storage, type);
}

Status ItemNumber(const StackItem& item, Decimal& out) {
    switch (item.kind) {
        case ItemKind::kNumber:
            out = item.number;
            return Status::kOk;
        case ItemKind::kDate:
        case ItemKind::kTime:
            return Decimal::Make(item.moment, 0, out);
        default:
            return Status::kTypeMismatch;
    }
}

Status ItemText(const StackItem& item, int decimals, std::string& out) {
    switch (item.kind) {
        case ItemKind::kNumber: {
            Decimal shown;
            const Status status = item.number.Rescale(decimals, shown);
            if (status == Status::kOk) out = shown.ToString();
            return status;
        }
        case ItemKind::kDate:
            out = FormatDate(item.moment);
            return Status::kOk;
        case ItemKind::kTime:
            out = FormatTime(item.moment);
            return Status::kOk;
        case ItemKind::kText:
            out = item.bytes;
            return Status::kOk;
        case ItemKind::kBytes:
            // Other byte items come from types without conversions and have no text form.
            if (item.type != kTypeBytes) return Status::kTypeMismatch;
            out.assign(item.bytes.c_str());  // a raw value reads as text up to its first zero byte
            return Status::kOk;
    }
    return Status::kTypeMismatch;
}

}  // namespace velta::values

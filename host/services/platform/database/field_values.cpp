/*
 * Converts column values between text and the raw storage of a record field, in both directions.
 * DescribeField picks a field's layout from a column and ColumnOfField derives a column from a
 * field, while FillField and FieldValue move the values themselves. The last two choose the
 * conversion by the column's kind but take type and length from the field, so the field has to be
 * laid out for that kind of column before either is called.
 */
#include "field_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "storage/field_codec.h"
#include "values/dates.h"
#include "values/decimal.h"
#include "values/field_storage.h"
#include "values/text.h"

namespace velta::host {

namespace {

// A sum is stored as an integer scaled by this power of ten: 12.5 is kept as 12500000. Writing and
// reading share the constant, because differing scales would shift the stored sums.
constexpr uint8_t kSumDecimals = 6;
// A byte block's field: its 16-bit length, then at most this many bytes.
constexpr uint16_t kMaxBlockBytes = 4094;
// Must equal the size of the uint16_t length, which is copied in and out with this count.
constexpr size_t kBlockPrefix = 2;

// Zeroes the whole storage. FieldValue relies on these zeros: a zero date reads as NULL, a text
// ends at its first zero byte and a block of length 0 is empty.
void Empty(MeroFD& field) { std::memset(field.storage, 0, storage::StorageBytes(field)); }

}  // namespace

void DescribeField(const ColumnDescription& column, MeroFD& field) {
    field.decimals = 0;
    switch (column.kind) {
        case ColumnKind::Integer:
            field.type = kTypeInt64;
            field.length = 0;
            break;
        case ColumnKind::Sum:
            field.type = kTypeSum;
            field.length = 0;
            field.decimals = kSumDecimals;
            break;
        case ColumnKind::Date:
            field.type = kTypeDate;
            field.length = 0;
            break;
        case ColumnKind::Text:
            field.type = kTypeText;
            // The clamp comes before the cast so that the width cannot wrap: 0 becomes 1 and 70000
            // becomes 65535.
            field.length = static_cast<uint16_t>(std::clamp(column.width, 1, 0xFFFF));
            break;
        case ColumnKind::Bytes:
            field.type = kTypeBytes;
            // The length includes the prefix: width 100 gives 102, while width 0 or one of 4094
            // and above gives 4096.
            field.length = static_cast<uint16_t>(
                kBlockPrefix + (column.width > 0 && column.width < kMaxBlockBytes ? column.width : kMaxBlockBytes));
            break;
    }
}

std::optional<ColumnDescription> ColumnOfField(const MeroFD& field) {
    ColumnDescription column{field.name != nullptr ? field.name : "", ColumnKind::Integer, 0};
    switch (ClassOfFieldType(field.type)) {
        case kClassText:
            column.kind = field.type == kTypeBytes ? ColumnKind::Bytes : ColumnKind::Text;
            // Takes the prefix off again, so 102 gives width 100; a length below the prefix gives
            // 0 instead of a negative width.
            column.width = field.type == kTypeBytes ? std::max(field.length - static_cast<int>(kBlockPrefix), 0)
                                                    : static_cast<int>(field.length);
            return column;
        case kClassNumeric:
            // Decimals alone make a number a sum, whatever its numeric type, since an integer
            // column would lose the fraction.
            column.kind = field.type == kTypeSum || field.decimals > 0 ? ColumnKind::Sum : ColumnKind::Integer;
            return column;
        case kClassDate:
            column.kind = ColumnKind::Date;
            return column;
        default:
            return std::nullopt;
    }
}

void FillField(const ColumnDescription& column, const std::optional<std::string>& value, MeroFD& field) {
    // Emptying comes first so that NULL and failed conversions can simply leave, and so that a
    // short text is not followed by the end of a longer earlier one.
    Empty(field);
    if (!value) return;
    switch (column.kind) {
        case ColumnKind::Integer:
            // Parsing stops at the first character that is not part of the number: "12abc" stores
            // 12, and text without a leading number stores 0.
            values::WriteStoredInteger(field.storage, field.type, std::strtoll(value->c_str(), nullptr, 10));
            break;
        case ColumnKind::Sum: {
            values::Decimal parsed;
            values::Decimal scaled;
            if (values::Decimal::Parse(*value, parsed) != values::Status::kOk ||
                parsed.Rescale(kSumDecimals, scaled) != values::Status::kOk)
                break;
            const values::Int128 unscaled = scaled.unscaled();
            // The scaled value is checked in 128 bits before it is narrowed. Beyond about 9.2
            // trillion, 64 bits cannot hold six decimals, and the field stays empty instead of
            // holding a wrapped sum.
            if (unscaled >= INT64_MIN && unscaled <= INT64_MAX)
                values::WriteStoredInteger(field.storage, field.type, static_cast<int64_t>(unscaled));
            break;
        }
        case ColumnKind::Date: {
            values::PlatformDate date = 0;
            if (values::ParseDate(*value, date)) values::WriteStoredInteger(field.storage, field.type, date);
            break;
        }
        case ColumnKind::Text:
            std::memcpy(field.storage, value->data(), values::Utf8PrefixBytes(*value, field.length));
            break;
        case ColumnKind::Bytes: {
            // DescribeField gives a block at least one byte after the prefix, so the subtraction
            // stays positive there. A longer value is cut: a field of length 12 keeps 10 bytes.
            const auto size = static_cast<uint16_t>(std::min<size_t>(value->size(), field.length - kBlockPrefix));
            std::memcpy(field.storage, &size, kBlockPrefix);
            std::memcpy(static_cast<char*>(field.storage) + kBlockPrefix, value->data(), size);
            break;
        }
    }
}

std::optional<std::string> FieldValue(const ColumnDescription& column, const MeroFD& field) {
    int64_t number = 0;
    switch (column.kind) {
        case ColumnKind::Integer:
            values::ReadStoredInteger(field.storage, field.type, number);
            return std::to_string(number);
        case ColumnKind::Sum: {
            values::ReadStoredInteger(field.storage, field.type, number);
            values::Decimal sum;
            values::Decimal::Make(number, kSumDecimals, sum);
            return sum.ToString();
        }
        case ColumnKind::Date:
            values::ReadStoredInteger(field.storage, field.type, number);
            // Zero is what an emptied date holds, hence NULL. Integers and sums have no such mark,
            // so a NULL written to them comes back as zero.
            if (number == 0) return std::nullopt;
            return values::FormatIsoDate(static_cast<values::PlatformDate>(number));
        case ColumnKind::Text: {
            const auto* text = static_cast<const char*>(field.storage);
            // The search is bounded because a text that fills the field has no zero byte after it.
            return std::string(text, strnlen(text, storage::StorageBytes(field)));
        }
        case ColumnKind::Bytes: {
            uint16_t size = 0;
            std::memcpy(&size, field.storage, kBlockPrefix);
            // The stored length is limited to the field's room, so a prefix of 500 in a field of
            // length 102 yields 100 bytes and the copy stays inside the field.
            size = std::min<uint16_t>(size, static_cast<uint16_t>(field.length - kBlockPrefix));
            return std::string(static_cast<const char*>(field.storage) + kBlockPrefix, size);
        }
    }
    return std::nullopt;
}

}  // namespace velta::host

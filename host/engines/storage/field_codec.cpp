/*
 * Converts between a field's raw storage and the values SQLite holds. KindOf picks the column kind
 * from the field's type, scale and flags, and both directions follow it. Towards the database,
 * WithColumnValue turns storage into a typed value, which ReadField copies into a SqlValue and
 * BindField binds to a statement. Back from it, WriteField fills the storage from a column value.
 * What cannot be converted ends in Refuse, a StorageError naming the field.
 */
#include "storage/field_codec.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "storage/exact_amount.h"
#include "storage/statement.h"
#include "storage/storage_error.h"
#include "values/dates.h"
#include "values/field_storage.h"
#include "values/text.h"
#include "velta/abi/amounts.h"
#include "velta/abi/field_types.h"

namespace velta::storage {

namespace {

// Stands for the empty date in a column: DateFromColumn reads it as 0, as it does NULL, and
// EmptyValue supplies it for date columns.
constexpr std::string_view kOpenDate = "1876-12-31";

std::string FieldName(const MeroFD& field) { return field.name ? field.name : "(unnamed)"; }

// Being noreturn, it can end a function that returns a value, as in ScaledFromColumn.
[[noreturn]] void Refuse(const MeroFD& field, const std::string& why) {
    throw StorageError("field " + FieldName(field) + ": " + why);
}

// The decimals of the number its column holds: none where the column keeps the scaled integer.
unsigned ScaleOf(const MeroFD& field) {
    // With this flag an amount of 12.34 sits in the column as the integer 1234. Scale 0 makes
    // KindOf choose kInteger and keeps ScaledFromColumn from multiplying again.
    if ((field.flags & kFdScaledColumn) != 0) return 0;
    return values::IsScaledType(field.type) ? field.decimals : 0;
}

int64_t StoredInteger(const MeroFD& field) {
    int64_t stored = 0;
    if (!values::ReadStoredInteger(field.storage, field.type, stored)) {
        Refuse(field, "type " + std::to_string(field.type) + " is not stored as an integer");
    }
    return stored;
}

// Gives the scaled integer the storage keeps. With scale 2, an integer 12 becomes 1200 and a
// double 12.34 becomes 1234; NULL counts as 0, and a text is refused rather than parsed.
int64_t ScaledFromColumn(const SqlValue& value, const MeroFD& field) {
    const unsigned scale = ScaleOf(field);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto* integer = std::get_if<int64_t>(&value)) {
        int64_t scaled = *integer;
        for (unsigned i = 0; i < scale; ++i) {
            // Checked at each step, since signed overflow would be undefined and could yield a
            // wrong amount.
            if (__builtin_mul_overflow(scaled, int64_t{10}, &scaled)) Refuse(field, "value out of range");
        }
        return scaled;
    }
    if (auto* real = std::get_if<double>(&value)) {
        if (auto scaled = DoubleToScaled(*real, scale)) return *scaled;
        Refuse(field, "value " + std::to_string(*real) + " out of range");
    }
    Refuse(field, "the column holds no number");
}

values::PlatformDate DateFromColumn(const SqlValue& value, const MeroFD& field) {
    if (std::holds_alternative<std::monostate>(value)) return 0;
    const auto* text = std::get_if<std::string>(&value);
    if (!text) Refuse(field, "the column holds no date");
    // Date-time texts ("2024-03-01 10:00:00") carry the day in their first ten characters.
    std::string_view day = *text;
    // Cut only when a separator follows the day; other long texts go whole to ParseDate.
    if (day.size() > 10 && (day[10] == ' ' || day[10] == 'T')) day = day.substr(0, 10);
    values::PlatformDate date = 0;
    // Compared after the cut, so "1876-12-31 00:00:00" gives 0 as well.
    if (day == kOpenDate) return 0;
    if (!values::ParseDate(day, date)) Refuse(field, "'" + *text + "' is not a date of the platform");
    return date;
}

// The view points into `value` and is good only while that lives. NULL and numbers give an empty
// view.
std::string_view BytesOf(const SqlValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* blob = std::get_if<Blob>(&value)) {
        return {reinterpret_cast<const char*>(blob->bytes.data()), blob->bytes.size()};
    }
    return {};
}

}  // namespace

// Text and date are settled by type before the class is asked. A numeric field with 2 decimals is
// kReal; with none, or with kFdScaledColumn set, it is kInteger.
ColumnKind KindOf(const MeroFD& field) {
    if (field.type == kTypeText) return ColumnKind::kText;
    if (field.type == kTypeDate) return ColumnKind::kDate;
    switch (ClassOfFieldType(field.type)) {
        case kClassNumeric:
            return ScaleOf(field) > 0 ? ColumnKind::kReal : ColumnKind::kInteger;
        case kClassTime:
            return ColumnKind::kInteger;
        default:
            return ColumnKind::kBlob;
    }
}

size_t StorageBytes(const MeroFD& field) { return FieldStorageBytes(field.type, field.length); }

namespace {

// Text of the field's storage: at most `length` characters up to its terminator.
std::string_view StoredText(const MeroFD& field) {
    const auto* storage = static_cast<const char*>(field.storage);
    // The search stops at the storage size, so a text that fills its storage without a terminator
    // is not read past the end.
    const std::string_view text(storage, strnlen(storage, StorageBytes(field)));
    // `length` counts characters, so the cut is made in UTF-8 bytes at a character boundary.
    return text.substr(0, values::Utf8PrefixBytes(text, field.length));
}

// Hands the column value of the field's storage to `take`: an int64_t, a double, a text as a
// std::string_view (a date as its ISO text) or its raw bytes as a view of unsigned chars.
template <class Take>
decltype(auto) WithColumnValue(const MeroFD& field, Take&& take) {
    if (!field.storage) Refuse(field, "no storage");
    switch (KindOf(field)) {
        case ColumnKind::kInteger:
            return take(StoredInteger(field));
        case ColumnKind::kReal: {
            const int64_t scaled = StoredInteger(field);
            // A stored 123456 with 2 decimals is handed on as 1234.56. field.decimals equals
            // ScaleOf here, because kReal is chosen only for a scale above 0.
            if (auto real = ScaledToDouble(scaled, field.decimals)) return take(*real);
            Refuse(field, "amount " + std::to_string(scaled) + " (scaled by 10^" + std::to_string(field.decimals) +
                              ") is outside the exact range");
        }
        case ColumnKind::kDate: {
            // The text lives only until `take` returns, so a taker must copy whatever it keeps.
            const std::string date = values::FormatIsoDate(static_cast<values::PlatformDate>(StoredInteger(field)));
            return take(std::string_view(date));
        }
        case ColumnKind::kText:
            return take(StoredText(field));
        case ColumnKind::kBlob:
            break;
    }
    const auto* bytes = static_cast<const unsigned char*>(field.storage);
    // Raw bytes go out at full storage size, trailing zeros included.
    return take(std::basic_string_view<unsigned char>(bytes, StorageBytes(field)));
}

}  // namespace

SqlValue ReadField(const MeroFD& field) {
    // The return type is spelled out because the calls of `take` must agree on one type for
    // decltype(auto).
    return WithColumnValue(field, []<class Value>(Value value) -> SqlValue {
        if constexpr (std::is_same_v<Value, std::string_view>)
            return std::string(value);
        else if constexpr (std::is_same_v<Value, std::basic_string_view<unsigned char>>)
            return Blob{std::vector<unsigned char>(value.begin(), value.end())};
        else
            return value;
    });
}

void BindField(sqlite3_stmt* statement, int index, const MeroFD& field) {
    // SQLITE_TRANSIENT has SQLite copy text and bytes during the bind, which the short-lived date
    // text depends on.
    const int code = WithColumnValue(field, [&]<class Value>(Value value) {
        if constexpr (std::is_same_v<Value, int64_t>)
            return sqlite3_bind_int64(statement, index, value);
        else if constexpr (std::is_same_v<Value, double>)
            return sqlite3_bind_double(statement, index, value);
        else if constexpr (std::is_same_v<Value, std::string_view>)
            return sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            return sqlite3_bind_blob64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT);
    });
    if (code != SQLITE_OK) FailStatement(statement, code);
}

void WriteField(const SqlValue& value, const MeroFD& field, unsigned char* out) {
    WriteField(value, field, KindOf(field), StorageBytes(field), out);
}

// Takes kind and size ready-made, so a caller that keeps them need not work them out for each
// value. `out` must have room for `size` bytes.
void WriteField(const SqlValue& value, const MeroFD& field, ColumnKind kind, size_t size, unsigned char* out) {
    // Zeroing first clears what an earlier record left and pads a short blob; a refused value
    // leaves zeros behind.
    std::memset(out, 0, size);
    switch (kind) {
        case ColumnKind::kInteger:
        case ColumnKind::kReal:
            if (!values::WriteStoredInteger(out, field.type, ScaledFromColumn(value, field))) {
                Refuse(field, "value does not fit the field");
            }
            return;
        case ColumnKind::kDate:
            values::WriteStoredInteger(out, field.type, DateFromColumn(value, field));
            return;
        case ColumnKind::kText: {
            // BytesOf gives nothing for a number, so without this check it would turn silently
            // into an empty text.
            if (std::holds_alternative<int64_t>(value) || std::holds_alternative<double>(value)) {
                Refuse(field, "the column holds a number, not a text");
            }
            values::CopyStr(reinterpret_cast<char*>(out), BytesOf(value), field.length);
            return;
        }
        case ColumnKind::kBlob: {
            const std::string_view bytes = BytesOf(value);
            // Bytes beyond the field's size are dropped, and an empty view is skipped because its
            // pointer may be null.
            if (!bytes.empty()) std::memcpy(out, bytes.data(), std::min(bytes.size(), size));
            return;
        }
    }
}

// What a column of this kind holds for an empty field; WriteField turns the number and date values
// back into 0.
SqlValue EmptyValue(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::kInteger:
            return int64_t{0};
        case ColumnKind::kReal:
            return 0.0;
        case ColumnKind::kDate:
            return std::string(kOpenDate);
        case ColumnKind::kText:
            return std::string();
        case ColumnKind::kBlob:
            break;
    }
    return Blob{};
}

}  // namespace velta::storage

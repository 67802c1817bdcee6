/*
 * Converts between a platform field's storage and the text a record carries for one column. The
 * column's type picks the conversion, and a field of another class leaves the switch for the
 * shared refusal at its end. Numbers pass through a stored 64-bit integer and an exact decimal in
 * both directions, dates through the platform's date value, where 0 stands for the empty date.
 * Nothing is kept between calls, so they may come in any order.
 */
#include "field_text.h"

#include <cstdio>

#include "values/dates.h"
#include "values/decimal.h"
#include "values/field_storage.h"
#include "values/text.h"

namespace velta::exchange {

namespace {

// A type that is not scaled counts as 0 decimals whatever the field's own decimals say.
int FieldDecimals(const MeroFD& field) { return values::IsScaledType(field.type) ? field.decimals : 0; }

// The stored integer is the number without its point: 307145 in a field of 2 decimals is read as
// 3071.45.
bool ReadNumber(const MeroFD& field, values::Decimal& out) {
    int64_t stored = 0;
    return values::ReadStoredInteger(field.storage, field.type, stored) &&
           values::Decimal::Make(stored, FieldDecimals(field), out) == values::Status::kOk;
}

// The reverse of ReadNumber: the value is first brought to the field's decimals, then its unscaled
// integer is stored, so 12.5 goes into a field of 2 decimals as 1250.
bool WriteNumber(const values::Decimal& value, MeroFD& field) {
    values::Decimal scaled;
    if (value.Rescale(FieldDecimals(field), scaled) != values::Status::kOk) return false;
    const values::Int128 unscaled = scaled.unscaled();
    // The unscaled value is 128 bits wide; without this check the cast below would drop the high
    // bits and store another number.
    if (unscaled > INT64_MAX || unscaled < INT64_MIN) return false;
    return values::WriteStoredInteger(field.storage, field.type, static_cast<int64_t>(unscaled));
}

std::string DateText(values::PlatformDate date) {
    if (date == 0) return {};
    const values::CalendarDay day = values::SplitDate(date);
    char text[16];
    // Zero padding keeps the eight places ParseDateText cuts by position: 5 March 2024 gives
    // "20240305".
    std::snprintf(text, sizeof text, "%04d%02d%02d", day.year, day.month, day.day);
    return text;
}

bool ParseDateText(const std::string& text, values::PlatformDate& out) {
    if (text.empty()) {
        out = 0;
        return true;
    }
    // Must come before the conversions: std::stoi throws on text without digits, and would accept
    // a sign or leading blanks.
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int year = std::stoi(text.substr(0, 4));
    // The day goes first here, the reverse of the text's order: "20240305" is cut into 05, 03 and
    // 2024.
    out = values::MakeDate(std::stoi(text.substr(6, 2)), std::stoi(text.substr(4, 2)), year);
    // Zero is kept for the empty date, so eight digits that come out as zero are refused, not
    // stored as empty.
    return out != 0;
}

std::string Unsupported(const MeroFD& field, const Column& column) {
    return "column " + column.name + ": field " + field.name + " of type " + std::to_string(field.type) +
           " does not take a " + std::string(1, static_cast<char>(column.type)) + " value";
}

}  // namespace

bool FieldToText(const MeroFD& field, const Column& column, std::string& out, std::string& error) {
    const int kind = ClassOfFieldType(field.type);
    switch (column.type) {
        case ColumnType::kCharacter:
            if (field.type != kTypeText) break;
            out = std::string(values::TrimRightView(static_cast<const char*>(field.storage), " "));
            return true;
        case ColumnType::kNumeric: {
            values::Decimal value;
            values::Decimal rounded;
            if (kind != kClassNumeric || !ReadNumber(field, value)) break;
            // The column's decimals decide the text's form, and they may differ from the field's.
            if (value.Rescale(column.decimals, rounded) != values::Status::kOk) break;
            out = rounded.ToString();
            return true;
        }
        case ColumnType::kDate: {
            int64_t day = 0;
            if (kind != kClassDate || !values::ReadStoredInteger(field.storage, field.type, day)) break;
            out = DateText(static_cast<values::PlatformDate>(day));
            return true;
        }
        case ColumnType::kLogical: {
            int64_t flag = 0;
            if (kind != kClassNumeric || !values::ReadStoredInteger(field.storage, field.type, flag)) break;
            // A stored 5 goes out as "T" and comes back through TextToField as 1.
            out = flag != 0 ? "T" : "F";
            return true;
        }
    }
    error = Unsupported(field, column);
    return false;
}

bool TextToField(const std::string& text, const Column& column, MeroFD& field, std::string& error) {
    const int kind = ClassOfFieldType(field.type);
    // Built only for a refusal: a run converts every column of every record.
    const auto where = [&] { return "column " + column.name + ": \"" + text + "\" "; };
    switch (column.type) {
        case ColumnType::kCharacter:
            if (field.type != kTypeText) break;
            // Checked before the copy, so that a refused text leaves the field as it was.
            if (values::Utf8Length(text) > field.length) {
                error = where() + "is longer than field " + field.name;
                return false;
            }
            values::CopyStr(static_cast<char*>(field.storage), text.c_str(), field.length);
            return true;
        case ColumnType::kNumeric: {
            if (kind != kClassNumeric) break;
            values::Decimal value;
            // An empty text is the empty value, not a fault: the parse is skipped and the default
            // Decimal is written.
            if (!text.empty() && values::Decimal::Parse(text, value) != values::Status::kOk) {
                error = where() + "is not a number";
                return false;
            }
            if (WriteNumber(value, field)) return true;
            error = where() + "does not fit field " + field.name;
            return false;
        }
        case ColumnType::kDate: {
            if (kind != kClassDate) break;
            values::PlatformDate date = 0;
            if (ParseDateText(text, date) && values::WriteStoredInteger(field.storage, field.type, date)) return true;
            error = where() + "is not a date";
            return false;
        }
        case ColumnType::kLogical: {
            if (kind != kClassNumeric) break;
            const std::string_view yes = "TtYy";
            const std::string_view no = "FfNn?";
            // An empty text and "?" both count as no: they store 0, as "F" and "n" do, while "T"
            // or "y" stores 1.
            if (text.size() > 1 || (text.size() == 1 && yes.find(text[0]) == yes.npos && no.find(text[0]) == no.npos)) {
                error = where() + "is not a logical value";
                return false;
            }
            return values::WriteStoredInteger(field.storage, field.type,
                                              text.size() == 1 && yes.find(text[0]) != yes.npos);
        }
    }
    error = Unsupported(field, column);
    return false;
}

}  // namespace velta::exchange

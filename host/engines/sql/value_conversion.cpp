/*
 * Converts a value to a SQL type given as text, and decides whether text reads as a number.
 * ConvertValue parses the type text, sorts its name into one of four families, answers NULL itself
 * and hands other values to that family's converter. Bad input comes back as a message in the
 * outcome. The numeric converters get the source text beside the value and read it only when the
 * value is neither an integer nor a real. ToDecimal and ToReal share ParseReal, which takes its
 * grammar from IsNumericText.
 */
#include "sql/value_conversion.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "sql/date_text.h"
#include "sql/text_case.h"

namespace velta::sql {
namespace {

// Only spaces count as blanks, and text of nothing else gives an empty view. The result points
// into the caller's text.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "Decimal(10, 2)" is held as decimal with 10 and 2. Without arguments the list is empty, and each
// converter applies its own defaults.
struct TypeName {
    std::string name;
    std::vector<int> arguments;  // -1 stands for "max"
};

// The leading letters form the name and the remainder loses its spaces before it is parsed, so
// "Decimal (10, 2)" is accepted. A space before the name leaves the name empty and the letters in
// the remainder, which is then rejected for lacking a bracket.
std::optional<TypeName> ParseTypeName(std::string_view text) {
    TypeName type;
    std::size_t pos = 0;
    for (; pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])); ++pos) {
        type.name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
    }
    std::string rest;
    for (char c : text.substr(pos)) {
        if (c != ' ') rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (rest.empty()) return type;
    if (rest.front() != '(' || rest.back() != ')') return std::nullopt;
    // Different first and last characters mean at least two of them, so the size cannot wrap below
    // zero.
    std::string_view list = std::string_view(rest).substr(1, rest.size() - 2);
    while (!list.empty()) {
        // Without a further comma the item runs to the end. "10,2" gives "10" and leaves "2",
        // which the next turn takes whole.
        const std::size_t comma = std::min(list.find(','), list.size());
        const std::string_view item = list.substr(0, comma);
        int value = -1;
        if (item != "max") {
            const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
            // Written negative numbers are refused, which keeps -1 free to mean "max".
            if (ec != std::errc{} || end != item.data() + item.size() || value < 0) return std::nullopt;
        }
        type.arguments.push_back(value);
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return type;
}

// Expects an integer or a real; std::get throws for anything else. Fifteen significant digits hide
// binary rounding noise, so 0.1 + 0.2 prints as 0.3, and the longest result fits the buffer.
std::string NumberText(const CallValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", std::get<double>(value));
    return buffer;
}

// The value is null here as it is for a converted NULL, so only the error text tells the two
// apart.
ConvertOutcome Failure(std::string text) { return {nullptr, "convert(): " + std::move(text)}; }

// The style matters only for text that parses as an ISO date. Other text passes through as it is,
// and numbers ignore the style, so an unsupported style fails for dates alone.
ConvertOutcome ToCharacters(const TypeName& type, const CallValue& value, std::optional<int> style) {
    std::string text;
    if (const auto* source = std::get_if<std::string>(&value)) {
        const std::optional<DateTimeParts> date = style ? ParseIsoDateTime(*source) : std::nullopt;
        if (date) {
            std::optional<std::string> formatted = FormatDateStyle(*date, *style);
            if (!formatted) return Failure("date style " + std::to_string(*style) + " is not supported");
            text = std::move(*formatted);
        } else {
            text = *source;
        }
    } else {
        text = NumberText(value);
    }
    const int length = type.arguments.empty() ? 30 : type.arguments.front();
    // "max" arrives as -1: the whole text is kept, without padding even for char.
    if (length < 0) return {std::move(text), {}};
    std::string out;
    std::size_t pos = 0;
    int count = 0;
    // Counts code points, not bytes, so a Cyrillic letter is never cut in half; three of them fit
    // varchar(3) although they take six bytes.
    for (; pos < text.size() && count < length; ++count) AppendCodePoint(out, NextCodePoint(text, pos));
    const bool fixedWidth = type.name == "char" || type.name == "nchar";
    // The loop stops at length at the latest, so the difference is not negative: "ab" as char(5)
    // gets three blanks.
    if (fixedWidth) out.append(static_cast<std::size_t>(length - count), ' ');
    return {std::move(out), {}};
}

std::optional<double> ParseReal(std::string_view text) {
    text = TrimBlanks(text);
    // Rules out "inf" and "nan", which from_chars would accept, and guarantees a first character
    // for the line below.
    if (!IsNumericText(text)) return std::nullopt;
    // from_chars reads a leading minus but not a plus.
    if (text.front() == '+') text.remove_prefix(1);
    double result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // A number too large for a double, such as "1e999", ends here as well.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return result;
}

// The bounds start at the 64-bit range, which serves bigint, and narrow for the smaller types.
// Text must be a whole number: the real 12.5 becomes 12, but the text "12.5" is refused because
// parsing stops at the point.
ConvertOutcome ToInteger(const TypeName& type, const CallValue& value, std::string_view text) {
    std::int64_t low = std::numeric_limits<std::int64_t>::min();
    std::int64_t high = std::numeric_limits<std::int64_t>::max();
    if (type.name == "int")
        low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    if (type.name == "smallint") low = -32768, high = 32767;
    if (type.name == "tinyint") low = 0, high = 255;
    std::int64_t result = 0;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        result = *integer;
    } else if (const auto* real = std::get_if<double>(&value)) {
        // Outside the 64-bit range (or NaN) the cast would be undefined; report it as an overflow.
        if (!(std::fabs(*real) < 9.2e18)) return Failure(NumberText(value) + " is out of range for " + type.name);
        // Truncates toward zero, so -2.9 gives -2. The limit above lies just under 2^63, which
        // keeps the cast defined.
        result = static_cast<std::int64_t>(std::trunc(*real));
    } else {
        std::string_view digits = TrimBlanks(text);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
        // Tested before the syntax check so that too many digits are reported as a range error,
        // not as malformed text.
        if (ec == std::errc::result_out_of_range)
            return Failure("'" + std::string(text) + "' is out of range for " + type.name);
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
            return Failure("'" + std::string(text) + "' is not a valid " + type.name);
        }
    }
    if (result < low || result > high) return Failure(std::to_string(result) + " is out of range for " + type.name);
    return {result, {}};
}

// The arithmetic runs in double, so digits beyond about the fifteenth are not exact even when the
// precision allows 38. An argument of "max" is -1 and fails the range check.
ConvertOutcome ToDecimal(const TypeName& type, const CallValue& value, std::string_view text) {
    const int precision = type.arguments.size() > 0 ? type.arguments[0] : 18;
    const int scale = type.arguments.size() > 1 ? type.arguments[1] : 0;
    if (precision < 1 || precision > 38 || scale < 0 || scale > precision) {
        return Failure("numeric precision or scale out of range");
    }
    double number = 0;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        number = static_cast<double>(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        number = *real;
    } else if (const std::optional<double> parsed = ParseReal(text)) {
        number = *parsed;
    } else {
        return Failure("'" + std::string(text) + "' is not a valid " + type.name);
    }
    const double factor = std::pow(10.0, scale);
    // With scale 1, 2.25 becomes 22.5, rounds to 23 and gives 2.3; -2.25 gives -2.3.
    const double rounded = std::round(number * factor) / factor;
    // Checked after rounding, which can add a digit: 999.999 as decimal(5,2) rounds to 1000 and
    // reaches the limit of 10^3. The negated comparison also catches NaN.
    if (!(std::fabs(rounded) < std::pow(10.0, precision - scale))) {
        return Failure(NumberText(CallValue{number}) + " overflows " + type.name + "(" + std::to_string(precision) +
                       "," + std::to_string(scale) + ")");
    }
    // Without decimals the result is an integer value, unless it is too large for a defined cast
    // and stays a real.
    if (scale == 0 && std::fabs(rounded) < 9.2e18) return {static_cast<std::int64_t>(rounded), {}};
    return {rounded, {}};
}

// float and real both give a double; the type is used only in the message. Integers beyond 2^53
// may lose their last digits.
ConvertOutcome ToReal(const CallValue& value, std::string_view text, const TypeName& type) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return {static_cast<double>(*integer), {}};
    if (const auto* real = std::get_if<double>(&value)) return {*real, {}};
    if (const std::optional<double> parsed = ParseReal(text)) return {*parsed, {}};
    return Failure("'" + std::string(text) + "' is not a valid " + type.name);
}

}  // namespace

// Walks the text once with pos and accepts it only if the walk ends exactly at the end, so "12abc"
// and "1 2" fail.
bool IsNumericText(std::string_view text) {
    text = TrimBlanks(text);
    std::size_t pos = 0;
    // Moves pos past a run of digits and returns its length, which may be zero.
    const auto digitsAt = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        return pos - start;
    };
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    std::size_t digits = digitsAt();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += digitsAt();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and blank text do
    // not.
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        if (digitsAt() == 0) return false;
    }
    return pos == text.size();
}

ConvertOutcome ConvertValue(std::string_view typeText, const CallValue& value, std::optional<int> style) {
    const std::optional<TypeName> type = ParseTypeName(typeText);
    if (!type) return Failure("type '" + std::string(typeText) + "' is not supported");
    const std::string& name = type->name;
    const bool characters = name == "char" || name == "varchar" || name == "nchar" || name == "nvarchar";
    const bool integer = name == "int" || name == "bigint" || name == "smallint" || name == "tinyint";
    const bool decimal = name == "numeric" || name == "decimal";
    const bool real = name == "float" || name == "real";
    if (!characters && !integer && !decimal && !real) {
        return Failure("type '" + std::string(typeText) + "' is not supported");
    }
    // Comes after the type checks, so NULL with an unsupported type is still an error.
    if (std::holds_alternative<std::nullptr_t>(value)) return {nullptr, {}};
    if (characters) return ToCharacters(*type, value, style);
    const auto* text = std::get_if<std::string>(&value);
    const std::string_view source = text ? std::string_view(*text) : std::string_view{};
    if (integer) return ToInteger(*type, value, source);
    if (decimal) return ToDecimal(*type, value, source);
    return ToReal(value, source, *type);
}

}  // namespace velta::sql

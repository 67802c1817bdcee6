// Conversions of values the way the original servers' ISNUMERIC and CONVERT do them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sql/call_value.h"

namespace velta::sql {

// True for text that converts to a number: optional blanks around an optional sign, digits with
// at most one decimal point (at least one digit) and an optional exponent. The servers' looser
// answers for currency signs, thousands separators and a lone sign are not reproduced.
bool IsNumericText(std::string_view text);

// CONVERT(type, value [, style]); `type` as written, for example "varchar(10)" or "int".
// char/varchar/nchar/nvarchar[(n)]: text of at most n characters (30 without n; char and nchar
// padded with blanks to n); ISO date text is written in the date style when one is given.
// int/bigint/smallint/tinyint: integers, reals truncated toward zero, range checked.
// numeric/decimal[(p[,s])]: rounded half away from zero to s decimals (18,0 by default).
// float/real: reals. NULL stays NULL.
struct ConvertOutcome {
    CallValue value;
    std::string error;  // not empty when the value or the type cannot be converted
};
ConvertOutcome ConvertValue(std::string_view type, const CallValue& value, std::optional<int> style);

}  // namespace velta::sql

// The texts the setup objects build: option values, statements filled from their stored
// templates, and names and literals written so that no input changes a statement.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace velta::penrook {

// The value of `key` in an option text "KEY=value;KEY=value": the key matches an entry's name
// (blanks around it skipped) without case, the value starts after "=" and the blanks (codes 1-32)
// that follow it and runs to the next ";", keeping its case. An empty value is none.
std::optional<std::string> GetOptionValue(std::string_view options, std::string_view key);

// The template with each "%s" replaced, in order, by the next value (as text, never a format).
std::string FillTemplate(std::string_view text, std::initializer_list<std::string_view> values);

// "name" with its double quotes doubled.
std::string QuotedIdentifier(std::string_view name);
// N'text' with its single quotes doubled.
std::string NationalLiteral(std::string_view text);
// The text with its ASCII letters upper-cased.
std::string UpperCased(std::string_view text);
// A decimal number of digits only (a size of an option text); nullopt otherwise.
std::optional<std::string> DecimalNumber(std::string_view text);

}  // namespace velta::penrook

// A value a call takes or answers: an SQL function's arguments and result, a server procedure's
// arguments and rows, a conversion's input and output. Unlike the table engine's stored value
// (storage::SqlValue) it has no blob: no function or procedure of the system takes or answers one.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace velta::sql {

using CallValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

}  // namespace velta::sql

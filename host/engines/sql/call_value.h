// A value as SQLite stores it (blobs are not used by the system's statements).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace velta::sql {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

}  // namespace velta::sql

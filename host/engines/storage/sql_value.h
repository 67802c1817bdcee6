// A value as SQLite holds it, kept apart from any statement: key values of the current record,
// the values of a part or range, and what field conversion produces and consumes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velta::storage {

struct Blob {
    std::vector<unsigned char> bytes;
    bool operator==(const Blob&) const = default;
};

// monostate is SQL NULL; std::string is TEXT.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, Blob>;

// The text of a value; empty for NULL and for a value of another kind.
inline std::string TextOf(const SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

}  // namespace velta::storage

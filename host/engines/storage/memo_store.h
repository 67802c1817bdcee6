// Stored document texts (memo texts), reached by handle. They live in one table of the root
// database, so a handle kept in any table's record stays valid whichever firm is open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/connection.h"

namespace velta::storage {

class MemoStore {
public:
    MemoStore(Connection& connection, std::string schema);

    // A new handle, never 0 and never reused.
    int64_t Add(std::string_view text);
    // False for an unknown handle.
    bool Replace(int64_t handle, std::string_view text);
    bool Remove(int64_t handle);
    std::optional<std::string> Text(int64_t handle);

    // The platform's form of a document text: a 16-bit little-endian length that counts its own
    // two bytes, then the text, at most 0xFFFE bytes in all and never cut inside a character.
    std::optional<std::string> DocText(int64_t handle);

private:
    Connection& connection_;
    std::string table_;
};

}  // namespace velta::storage

// The one exception of the table engine: a fault the caller could not have foreseen (a database
// that cannot be opened or written, a schema that does not match its descriptor, a value that does
// not fit its field). Ordinary outcomes (end of table, key not found, duplicate key, lock refused)
// are answers, never exceptions.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velta::storage {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement text the database refuses to prepare; the message names the text, the reason is
// SQLite's message alone.
class PrepareError : public StorageError {
public:
    PrepareError(const std::string& reason, std::string_view sql)
        : StorageError(reason + " in: " + std::string(sql)), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

}  // namespace velta::storage

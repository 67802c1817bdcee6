// The one exception of the table engine: a fault the caller could not have foreseen (a database
// that cannot be opened or written, a schema that does not match its descriptor, a value that does
// not fit its field). Ordinary outcomes (end of table, key not found, duplicate key, lock refused)
// are answers, never exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace velta::storage {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace velta::storage

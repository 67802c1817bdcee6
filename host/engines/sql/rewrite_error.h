// Thrown inside the rewrite when a construct cannot be rewritten; Rewrite() turns it into the
// error text of its result.
#pragma once

#include <stdexcept>
#include <string>

namespace velta::sql {

class RewriteError : public std::runtime_error {
public:
    explicit RewriteError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velta::sql

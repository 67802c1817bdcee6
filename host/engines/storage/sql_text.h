// Pieces of SQL text that the engine composes from names it does not control.
#pragma once

#include <string>
#include <string_view>

namespace velta::storage {

// "name" with embedded quotes doubled: safe for any table, column or schema name.
std::string QuoteIdentifier(std::string_view name);
// "schema"."name"
std::string QualifiedName(std::string_view schema, std::string_view name);

}  // namespace velta::storage

/*
 * Quotes each part of a name on its own, so a dot inside a name cannot split it into schema and
 * table.
 */
#include "storage/sql_text.h"

namespace velta::storage {

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // The name a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string QualifiedName(std::string_view schema, std::string_view name) {
    return QuoteIdentifier(schema) + "." + QuoteIdentifier(name);
}

}  // namespace velta::storage

/*
 * Finds a field descriptor by exact, case-sensitive name in a linear scan; the first match wins
 * and a miss gives null, which callers must test.
 */
#include <cstring>

#include "obligation_tables.h"

namespace velta::obligations {

MeroFD* FieldOf(const TableDescr& table, const char* name) {
    // Stops at the null that ends the list; a table without a list also gives null.
    for (MeroFD* const* field = table.fields; field != nullptr && *field != nullptr; ++field)
        if (std::strcmp((*field)->name, name) == 0) return *field;
    return nullptr;
}

MeroFD* FieldNamed(std::span<MeroFD> fields, const char* name) {
    for (MeroFD& field : fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace velta::obligations

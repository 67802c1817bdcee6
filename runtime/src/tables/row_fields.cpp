// A named field of a list's current row.
#include <cstring>

#include "velta/tables.h"

namespace velta::rt {

int DsrxRowGetField(TableDescr* table, const char* name, MeroFD** out) {
    if (table == nullptr || name == nullptr || out == nullptr || XHasRecord(table) == 0) return 0;
    for (MeroFD* const* field = table->fields; field != nullptr && *field != nullptr; ++field)
        if ((*field)->name != nullptr && std::strcmp((*field)->name, name) == 0) {
            *out = *field;
            return 1;
        }
    return 0;
}

}  // namespace velta::rt

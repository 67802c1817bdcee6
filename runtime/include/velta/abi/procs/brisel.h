// Procedures of the host's module BRISEL.
#pragma once

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::brisel {

// Named data sets (the user fields of a table): generated at a module's start-up, destroyed at its
// shut-down. The table may be null when the name alone says which.
VELTA_PROCEDURE(BRISEL, s_UF_GenerateFD_, int(TableDescr* table, const char* name, int reserved));
VELTA_PROCEDURE(BRISEL, s_UF_DestroyFD_, int(TableDescr* table, const char* name));
// Non-zero when a data set of the table's name exists.
VELTA_PROCEDURE(BRISEL, s_UF_Present_, int(TableDescr* table));

}  // namespace velta::decl::brisel

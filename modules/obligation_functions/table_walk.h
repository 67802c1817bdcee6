// What the procedures of the library share: fields found by name in the module's table
// definitions, and the KEKV dictionary both ways.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::keltrin {

// Selects the index with neither part nor range: a caller's restriction of the shared table
// would hide rows from a search by id or document (the caller's state is restored afterwards).
void SelectUnrestricted(TableDescr* table, uint32_t index);

// The field of that name of the table; the tables' definitions hold every name asked for.
MeroFD* FieldOf(TableDescr& table, const char* name);
// The fields of those names, in their order.
std::vector<MeroFD*> FieldsNamed(TableDescr& table, std::initializer_list<const char*> names);

// The KEKV code of a KEKV record into a text buffer of 50 characters; false when unknown.
bool KekvCode(int32_t kekv, char* code);
// The KEKV record of a code (a text field); false, with the record 0, when the dictionary has none.
bool KekvOfCode(MeroFD* code, int32_t& kekv);

}  // namespace velta::keltrin

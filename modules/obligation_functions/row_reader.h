// Reads one row of a named statement into the module's fields, without moving any table.
#pragma once

#include <span>

#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::keltrin {

// True when the statement ran with the parameter and its first row was read into the fields. Each
// statement's query stays prepared from its first read, so a report reading many rows runs it
// again and again instead of preparing it each time.
bool ReadOneRow(const obligations::Statement& statement, MeroFD* parameter, std::span<MeroFD* const> fields);

// Closes the kept queries, as the module ends.
void CloseRowReaders();

}  // namespace velta::keltrin

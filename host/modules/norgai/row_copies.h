// NORGAI's copies of a document's rows between its tables and an editor's temporary tables, which
// are open on the same connection while the editor runs.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace velta::host {

// Runs the statements in order, each with the values bound as ?1, ?2, ..., in one savepoint. False
// after a note naming the procedure when the store refuses (a table not open, a failed write).
bool CopyRows(const char* procedure, std::initializer_list<const char*> statements,
              std::initializer_list<int64_t> values);

}  // namespace velta::host

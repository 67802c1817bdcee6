// Named parameters of a statement bound from field descriptors: ':Name' takes the value of the
// descriptor of that name without regard to case; a name no descriptor has stays NULL.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "storage/sql_value.h"
#include "velta/abi/fd.h"
#include "velta/abi/platform.h"

namespace velta::host {

struct ParameterList {
    int kind = 0;
    std::vector<MeroFD*> fields;
};

// The descriptor named `name` (a leading ':' or '@' ignored) among the lists that carry values in
// (not the output-only ones), or null; a later list wins over an earlier one, so the system
// parameters bound last cannot be shadowed.
const MeroFD* FindParameter(const std::vector<ParameterList>& lists, std::string_view name);

// Why the data set cannot take `field` as a parameter of `kind`, naming it; empty when it can.
// A type the data set does not know is refused for every kind, a value that does not convert for the kinds
// that carry values in.
std::string ParameterRefusal(const MeroFD& field, int kind);

// Binds every named parameter of the statement. Throws StorageError for a value that does not
// convert or that SQLite refuses.
void BindParameters(sqlite3_stmt* statement, const std::vector<ParameterList>& lists);

}  // namespace velta::host

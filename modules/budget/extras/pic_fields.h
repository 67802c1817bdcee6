// The column list of a base's fields for a statement that reads straight into them.
#pragma once

#include "velta/abi/fd.h"
#include "velta/query.h"

namespace velta::budget {

// Adds every field of the base, in order, to the statement's result fields and answers their names
// joined by ", ". The text stays valid until the next call. Without a base the user is told and the
// text is empty.
const char* CopyPicFields(TableDescr* base, rt::TSimpleQuery& statement);

}  // namespace velta::budget

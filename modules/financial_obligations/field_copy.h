// Copying a record between tables of different shapes, field by field name.
#pragma once

#include "velta/abi/fd.h"

namespace velta::brasko {

// Every field of the source into the target's field of the same name (the first, in the
// platform's collation): data fields by field assignment, text blocks by memo assignment; fields
// without a namesake are skipped. Always 1.
int CopyFieldsByName(TableDescr* target, TableDescr* source);

}  // namespace velta::brasko

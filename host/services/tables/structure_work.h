// A recorder of the platform's work on a table's structure: while it records for a test, it takes
// the conversion, the rebuild and the creation in their place. The platform registers it
// (BaseServiceObject::SetStructureWork).
#pragma once

#include "velta/abi/fd.h"

namespace velta::host {

class StructureWork {
public:
    virtual ~StructureWork() = default;
    // Each true when it took the operation itself, its answer in `answer`; false leaves it to the
    // platform.
    virtual bool TakeConvert(TableDescr* table, const char* target, int* answer) = 0;
    virtual bool TakeRebuild(TableDescr* table, int* answer) = 0;
    virtual bool TakeCreate(TableDescr* table, int* answer) = 0;
};

}  // namespace velta::host

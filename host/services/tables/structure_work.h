// What the platform does to a table's structure: the conversion, the rebuild and, while it records
// them for a test, the creation. The platform registers it (BaseServiceObject::SetStructureWork).
#pragma once

#include "velta/abi/fd.h"

namespace velta::host {

class StructureWork {
public:
    virtual ~StructureWork() = default;
    virtual int Convert(TableDescr* table, const char* target) = 0;
    virtual int Rebuild(TableDescr* table) = 0;
    // True when it took the creation itself, its answer in `answer`; false leaves it to the engine.
    virtual bool TakeCreate(TableDescr* table, int* answer) = 0;
};

}  // namespace velta::host

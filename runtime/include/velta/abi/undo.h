// Undo records: what accompanies a document into a posting transaction so that its state can be
// put back or done again. The posting module sees them only during the call they are handed to.
#pragma once

#include <cstdint>

namespace velta::UNDO {

class CUndoI {
public:
    virtual ~CUndoI() = default;
    virtual const char* Caption() = 0;
    // The answer of the record update; 0 when the record is gone.
    virtual int Undo() = 0;
    virtual int Redo() = 0;
};

}  // namespace velta::UNDO

namespace velta {

// The undo records of one document's step, owned by the caller.
struct UndoList {
    UNDO::CUndoI* const* records = nullptr;
    uint32_t count = 0;
};

}  // namespace velta

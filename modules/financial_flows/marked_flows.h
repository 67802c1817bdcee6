// Posting and unposting the marked flows of the register (or its current one) in one posting
// transaction, each flow through its pre-posting script, each leaving an undo record of its mark.
#pragma once

#include <cstdint>

#include "post_documents.h"
#include "register_grid.h"

namespace velta::dobrant {

// Puts back (undo) or reverses (redo) the posting mark FL_MB of a flow's row in the list's data set.
class CFlwaUndo final : public obligations::CDocMarkUndo {
public:
    CFlwaUndo(TableDescr** baseCell, int64_t bookmark, uint8_t state)
        : CDocMarkUndo(baseCell, bookmark, state, "FL_MB") {}
};

// True when at least one marked row was visited; flows dated before firstOpenDate are skipped.
bool PostMarkedFlows(bool post, uint16_t firstOpenDate);

}  // namespace velta::dobrant

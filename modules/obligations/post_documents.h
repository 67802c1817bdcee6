// Posting and unposting financial obligations into the ledger-posting module: the marked ones of a
// list, or the current one, in one posting transaction; and the undo record of each obligation.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/undo.h"

namespace velta::obligations {

// What PostRfoDocuments is asked to do; in-memory only, pointers at native width.
struct RfoPostRequest {
    int32_t direction;  // low byte: 1 post, 0 unpost
    int32_t unused;     // callers pass 1
    TableDescr* base;   // the obligation list
    void* list;         // a list object, or null
    uint32_t markSet;   // the list's record marks
    void* control;      // a control to refresh afterwards, or null
};

void PostRfoDocuments(RfoPostRequest request);

// Puts back (undo) or reverses (redo) the posted mark RUBFIN_MB of an obligation's list record.
class CRubFinUndo final : public UNDO::CUndoI {
public:
    // `baseCell` holds the list's base and lives as long as the record.
    CRubFinUndo(TableDescr** baseCell, int64_t bookmark, uint8_t state)
        : baseCell_(baseCell), bookmark_(bookmark), state_(state) {}

    const char* Caption() override;
    int Undo() override;
    int Redo() override;

private:
    int SetMark(uint8_t mark);

    TableDescr** baseCell_;
    int64_t bookmark_;
    uint8_t state_;
};

}  // namespace velta::obligations

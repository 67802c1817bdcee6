// Deleting a legal commitment, for every module that deletes one: the register and the editor.
#pragma once

#include <cstdint>

#include "document_script.h"
#include "statement.h"

namespace velta::obligations {

// True when financial obligations rest on the commitment.
bool HasFinancialObligations(int32_t commitment);
// Deletes the commitment with its KEKV lines and analytics rows after the user (unless silent), the
// postings, its financial obligations and the script (card of `script`, lines through `kekvLines`)
// have agreed. 1 deleted; 0 when nothing was: not found, declined, not lockable, posted, with
// financial obligations, refused by the script, the head of a group with members, or a write failed.
// The record lock is released on every path.
int DeleteRubRec(DocumentScript& script, const Statement& kekvLines, int32_t record, uint8_t silent);

}  // namespace velta::obligations

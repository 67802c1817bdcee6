// The distributed total and the rest of a document's analytic cards while one line is edited.
#pragma once

#include <cstdint>

namespace velta::obligations {

// Sums TFinAnl (in tree mode without the current tree node's row) plus the edited amount into the
// distributed total and the rest; 1 when the total stays within the document's amount, else 0
// after the message.
int CalcFinAnlRest(uint8_t treeMode);

// The edited amount capped at the limit per card, when a limit is in force and the two share a sign.
void LimitFinAnlEdit();

}  // namespace velta::obligations

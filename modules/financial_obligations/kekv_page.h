// The KEKV page of the obligation form: new lines through the line dialog "FIN\wRubFKEKVEdt",
// and deleting lines.
#pragma once

#include "neighbour_procedures.h"

namespace velta::brasko {

// The legal commitment's line of the KEKV line in the buffer, as Keltrin tells it; false when
// Keltrin does not know it.
bool CommitmentLineInfo(decl::keltrin::KekvLineInfo& info);

// 1 when the page consumed the event.
int KekvPageProc(int event);

}  // namespace velta::brasko

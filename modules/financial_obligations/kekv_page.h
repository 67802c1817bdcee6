// The KEKV page of the obligation form: new lines through the line dialog "FIN\wRubFKEKVEdt",
// and deleting lines.
#pragma once

namespace velta::brasko {

// 1 when the page consumed the event.
int KekvPageProc(int event);

}  // namespace velta::brasko

// The bank-documents page of the obligation form (page 0x2000002): its grid lists the obligation's
// payments; its commands open, unlink or delete one.
#pragma once

#include <cstdint>

namespace velta::brasko {

// The page's handler while it is the current page; 1 when it consumed the event.
int BnkPageProc(int event, intptr_t argument);

}  // namespace velta::brasko

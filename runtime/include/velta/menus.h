// Menu item states and bookmark pages of the running form, through the window library.
#pragma once

#include <cstdint>

#include "velta/forms.h"

namespace velta::rt {

// Flag 1 shows the item; any other value hides it.
void XMnuItemVisible(int menu, int item, int flag);
// Flag 1 checks the item; any other value clears the check.
void XMnuItemCheck(int menu, int item, int flag);
// Flag 1 enables the item; any other value disables it.
void XMnuItemEnable(int menu, int item, int flag);
// The active page of a bookmark control (0x2000001, ...).
uint32_t XBmActivePage(MeroBFrame* frame, uint32_t bookmark);

}  // namespace velta::rt

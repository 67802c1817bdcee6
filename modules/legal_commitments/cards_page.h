// The analytic-cards page of the legal-commitment form: the commitment's distribution over the
// cards of its organisation's card file, shown as a tree in grid 0x9000003 with each card's sum,
// the part its financial obligations took and the rest, and the page's commands on it.
#pragma once

#include <cstdint>

namespace velta::savrel {

// The organisation's card file from the commitment's register day; the page is usable only with
// one. The card engine created and bound to the distribution and the tree.
void OpenUobAnl();
// The stored distribution (none for a new commitment), the obligations' sums on the cards, the tree
// built again and its sums.
void ReloadUobAnl();
// The page's handler; 1 when the event is one of the page's commands while the page is shown, so
// that no other page takes it.
int UobAnlPageProc(int event, intptr_t argument);
// The tree's current row: its name, sum, paid sum and rest, and its style.
void ShowUobAnlRow();

}  // namespace velta::savrel

// The edit form's grids of the workstation's links: executors (page 2), programme codes (page 3)
// and KDB codes (page 4), each over its part of KshTmpS with its mark set.
#pragma once

#include <cstdint>
#include <vector>

#include "organisation_links.h"

namespace velta::network {

// Sets the three grids up; false when the window library refuses one.
bool InitLinkGrids();
// Ends the grids that were set up, their marks cleared.
void TermLinkGrids();
// Reads the kind's rows anew.
void RefreshLinkGrid(LinkKind kind);
bool LinkGridHasRows(LinkKind kind);
// The grid's processing of the event (picks and marks); true when it took it.
bool OfferToLinkGrid(LinkKind kind, int event, intptr_t argument);
// The marked rows of the kind (their KshTmpS_Rcd), else the current one; `anyMarked` tells which.
std::vector<int32_t> ChosenLinkRows(LinkKind kind, bool& anyMarked);
// Clears the kind's marks.
void ClearLinkMarks(LinkKind kind);

}  // namespace velta::network

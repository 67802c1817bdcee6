// Opening an analytic card with an engine of its own, and the module's restore statement.
#pragma once

#include <cstdint>

#include "card_engine.h"

namespace velta::budget::analytic_cards {

// Loads the card and the given items (none: the whole card), showing deleted items unless the
// user's rights hide them; 0 when loaded (the level count into `levels` when given), 1 otherwise.
int OpenAnlCard(uint16_t card, uint8_t* levels, IdSet* ids);

// Prepares "XAnlUpdate", which clears an item's deletion mark, once per module.
void PrepareXAnlUpdate();
bool XAnlUpdatePrepared();
// Closes the restore statement; ResetAnlCache does it.
void DropXAnlUpdate();

}  // namespace velta::budget::analytic_cards

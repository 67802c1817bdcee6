// The payment-orders page of the register window: the orders of one journal that pay the period's
// obligations, opened in NORGAI's editor and printed by their marks.
#pragma once

#include <cstdint>

namespace velta::ardelin {

// Before each run of the grid's statement: SQL_JrnRcd := the journal of the combo; the journal.
int32_t BnkDocBeforeRefresh();
// The current payment order is remembered for after a print; 1 when there was one.
int RememberBnkDoc();
// Stands on the remembered payment order, on the first row when it is gone, and forgets it.
void RestoreBnkDoc();

}  // namespace velta::ardelin

// Procedures of the host's payment module WESKAF: a document's breakdown by cash-flow items.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::weskaf {

// Loads the rows of the table in its current range as the breakdown (item, code, sum and the sum in
// the user's currency, which may be null); a null table resets the breakdown. Non-zero on success.
VELTA_PROCEDURE(WESKAF, f_LoadItemExp_, int(TableDescr* table, void* item, void* code, MeroFD* sum, MeroFD* userSum));
// Writes the breakdown back into the table's current range as of the date; non-zero on success.
VELTA_PROCEDURE(WESKAF, f_SaveItemExp_,
                int(TableDescr* table, void* item, void* code, MeroFD* sum, MeroFD* userSum, uint16_t date));
// Forgets the breakdown.
VELTA_PROCEDURE(WESKAF, f_ClrItemExp_, int());

}  // namespace velta::decl::weskaf

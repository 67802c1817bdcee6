// A new obligation's KEKV breakdown proposed from the legal commitment: one line per commitment
// line with an unpaid rest, for the whole rest.
#pragma once

namespace velta::brasko {

// Only with the setting, for a new obligation or a copy whose breakdown is still empty.
void PrefillRfoKekvLines();

}  // namespace velta::brasko

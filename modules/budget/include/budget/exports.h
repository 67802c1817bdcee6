// What the budget module offers by name: the one procedure of its import arena.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"
#include "velta/abi/procs/tembarok.h"

namespace velta::decl::quilmar {

// The universal import's entry: (database id, data-set id, source, mode) → 16-bit result.
VELTA_PROCEDURE(Quilmar, s_ImportDataSet_, tembarok::ArenaImportEntry);

}  // namespace velta::decl::quilmar

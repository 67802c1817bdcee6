// The work base "BdjImpBase" of the planned-sum import: every analytics path of the chosen budget,
// one row per item at each level, found by (tree level, parent path key, code). The module holds one
// such base at a time; a later open frees a base left over.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "velta/abi/fd.h"

namespace velta::budget {

class CBldBdjTreeAndCrc32;

// Builds an empty "BdjImpBase" with its indexes 1 (path key) and 2 (tree level, parent key, code);
// null when the data manager has none to give.
TableDescr* BdjImpBase_Open();
// Frees the module's work base, if any.
void BdjImpBase_Free();

// Fills the work base with every path of the engine's analytics union, each code trimmed.
void FillImportPaths(CBldBdjTreeAndCrc32& engine, TableDescr* base);

// The key of the path whose items carry the codes at levels 1 to `levels`, each under the one
// found above it; 0 unless every level has its item. A level past the codes has none.
uint32_t FindImportPath(TableDescr* base, std::span<const std::string> codes, int32_t levels);

}  // namespace velta::budget

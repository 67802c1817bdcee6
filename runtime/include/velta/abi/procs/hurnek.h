// Procedures of the host's module HURNEK: saved selection settings of a window, per document kind
// and window, read and written whole as the caller's block.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::hurnek {

// 1 when a saved block was read into the caller's; the block stays as it was otherwise.
VELTA_PROCEDURE(HURNEK, s_ReadSelSvPrm_, int(int kind, int window, void* block, int size));
VELTA_PROCEDURE(HURNEK, s_SaveSelSvPrm_, int(int kind, int window, const void* block, int size));

}  // namespace velta::decl::hurnek

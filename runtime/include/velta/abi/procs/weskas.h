// Procedures of the host's payment module WESKAS.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::weskas {

// A document kind's name holds up to kDocNameChars characters.
constexpr size_t kDocNameChars = 200;
constexpr size_t kDocNameBytes = TextBytes(kDocNameChars);

// The short name of the document kind into a place of kDocNameBytes; non-zero when the kind is
// known, else the place is emptied.
VELTA_PROCEDURE(WESKAS, f_FindDoc_, int(int16_t docKind, int32_t reserved, char* name));
// Shows the payment documents linked to the document of that kind and record; answers 1.
VELTA_PROCEDURE(WESKAS, f_VisualDocumentsLinks_, int(int32_t record, int16_t docKind));

}  // namespace velta::decl::weskas

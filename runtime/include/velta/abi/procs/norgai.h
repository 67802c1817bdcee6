// Procedures of the host's analytics module NORGAI: a document's distribution over analytic cards,
// between the stored FinAnl rows and the editor's working table TFinAnl.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::norgai {

// TFinAnl := the FinAnl rows of the document; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_LoadFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));
// The FinAnl rows of the document := the rows of TFinAnl; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_SaveFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));

}  // namespace velta::decl::norgai

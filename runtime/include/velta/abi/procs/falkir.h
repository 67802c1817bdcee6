// Procedures of the host's tax-document module FALKIR.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::falkir {

// The tax documents prepared, then those of a document loaded (mode 6).
VELTA_PROCEDURE(FALKIR, f_PrepareTaxDoc_, int());
VELTA_PROCEDURE(FALKIR, f_LoadTaxDocEnh_,
                int(int mode, int16_t docKind, int32_t document, int reserved4, int reserved5, int reserved6,
                    int reserved7, int reserved8));
// The tax of the loaded tax documents in the currency into the sum field; non-zero on success.
VELTA_PROCEDURE(FALKIR, f_GetTaxDocSmBal_, int(int mode, int reserved2, uint8_t currency, int reserved4, MeroFD* sum));

}  // namespace velta::decl::falkir

// Procedures of the host's tax-invoice settlement module GISMOL.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::gismol {

// The counterparty's current balance of the payment document (kind 1 an account, 2 an invoice, 3 a
// contract) in the direction (1 incoming) into the sum field; non-zero on success.
VELTA_PROCEDURE(GISMOL, f_NnuGetCurrentSaldo_,
                int(int kind, int32_t document, int32_t counterparty, MeroFD* sum, int direction));
// The balance of the tax invoice for the counterparty likewise.
VELTA_PROCEDURE(GISMOL, f_NnuCalcCurrentSaldo_,
                int(int kind, int32_t reserved2, int32_t counterparty, int32_t invoice, MeroFD* sum, int direction));

}  // namespace velta::decl::gismol

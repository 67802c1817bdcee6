// Procedures of the host's warehouse module NUBREK.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::nubrek {

// The tax base the payment's tax invoices were assigned, into the sum field; non-zero on success.
VELTA_PROCEDURE(NUBREK, f_SklGetSFSumByPlt_, int(int32_t payment, MeroFD* sum, int reserved));

}  // namespace velta::decl::nubrek

// Procedures of the host's currency module DEZORAV: sums in a currency's decimals.
#pragma once

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::dezorav {

// The target takes the currency's decimals (null: the national currency) and, when a source is
// given, its sum; non-zero on success.
VELTA_PROCEDURE(DEZORAV, f_GetValSm_, int(MeroFD* currency, MeroFD* target, const MeroFD* source));
// The source's sum, rounded to the currency's decimals, into the target; non-zero on success.
VELTA_PROCEDURE(DEZORAV, f_PutValSm_, int(MeroFD* currency, MeroFD* target, const MeroFD* source));

}  // namespace velta::decl::dezorav

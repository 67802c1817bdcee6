// Procedures of the host's tax module JALPEK.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::jalpek {

// The name of the tax rate into the text field; non-zero when the rate exists.
VELTA_PROCEDURE(JALPEK, s_GetTaxRateInfo_, int(int32_t rate, MeroFD* name, int reserved3, int reserved4));

}  // namespace velta::decl::jalpek

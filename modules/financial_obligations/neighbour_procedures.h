// Procedures of the other modules of the system that Brasko calls by name, declared here until
// their own modules declare them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "legal_commitments/exports.h"
#include "obligation_functions/exports.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/molvex.h"
#include "velta/proc.h"

namespace velta::decl::tervane {

// Estimate maintenance: the selections of a KPKV code and of an organisation for a report answer
// the chosen id (0 when nothing was chosen); the estimate sum with its changes answers Molvex's sum.
VELTA_PROCEDURE(Tervane, f_KshSelKPKforReport_, int32_t(uint8_t a1, int16_t a2, int32_t a3));
VELTA_PROCEDURE(Tervane, f_KshSelKPKforReportEdt_, int32_t(uint8_t a1, int16_t a2, int32_t a3, uint8_t a4));
VELTA_PROCEDURE(Tervane, f_KshSelOrgForReport_, int32_t());
VELTA_PROCEDURE(Tervane, f_KshSumSmAndCh_,
                MeroFD*(uint16_t date, const char* kpkv, const char* kekv, int32_t receiver, uint8_t fund,
                        uint8_t variant, const char* revenueCode));

}  // namespace velta::decl::tervane

// The procedures of the test module TestObligationRoutines: the obligation library's routines that
// no exported procedure of Brasko reaches yet (their callers come with the bank-documents page).
#pragma once

#include <cstdint>

#include "obligation_cargo.h"
#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::test_obligation_routines {

VELTA_PROCEDURE(TestObligationRoutines, f_LoadSettings_, int(obligations::ObligationCargo* cargo));
VELTA_PROCEDURE(TestObligationRoutines, f_SaveSettings_, int());
// The module's own cargo, as the editor reads it.
VELTA_PROCEDURE(TestObligationRoutines, f_Cargo_, obligations::ObligationCargo*());
VELTA_PROCEDURE(TestObligationRoutines, f_SettingFields_, MeroFD* const*());
VELTA_PROCEDURE(TestObligationRoutines, f_UpdRfoSm_, void(int32_t payment));

}  // namespace velta::decl::test_obligation_routines

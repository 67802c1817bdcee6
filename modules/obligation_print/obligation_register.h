// The register of financial obligations: an organisation's obligations of a period (of one register
// on a single day), band 48 per KEKV line, then band 49 per KEKV of the dictionary when the template
// has that band.
#pragma once

#include <cstdint>

#include "print_cargo.h"

namespace velta::lunofar_p {

constexpr uint8_t kRegisterJob = 1;

void PrintRubFinRegister(report_print::ObligationPrintCargo& cargo);

// Clears the variables of one KEKV line before it is filled.
void ClearRubFinLineVars();
// Fills and prints the KEKV lines of the obligation in RubFin's record buffer, numbering them on
// from `number`.
void PrintObligationLines(int32_t& number);

}  // namespace velta::lunofar_p

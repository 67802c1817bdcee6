// The four print jobs of legal commitments; the report parameter record's byte 0 selects one.
#pragma once

#include "print_cargo.h"

namespace velta::ardelin_p {

using report_print::CommitmentPrintCargo;

// Runs the selected job under a raised link count; answers what the unlink leaves.
int PrintJobDispatch();

void PrintRubRecList(CommitmentPrintCargo& cargo);       // 0: legal commitments, marked or all
void PrintRubRegister(CommitmentPrintCargo& cargo);      // 1: the register by day, a line per KEKV line
void PrintRubDays(CommitmentPrintCargo& cargo);          // 2: the register days
void PrintRubRecAnalytics(CommitmentPrintCargo& cargo);  // 3: commitments with KEKV lines and analytics

}  // namespace velta::ardelin_p

// The DBF export of the year's estimates (command 1400 of the estimate list) into a ZVDB or ZKDB file.
#pragma once

namespace velta::estimates {

// The export's parameter form, which the list runs: its end code, 60417 when confirmed. `changes`
// chooses the change mode (with the list of certificates to mark).
using ExportParameterForm = int (*)(bool changes);

// 1 when the export ran to its end or the user cancelled the folder choice, 0 when it stopped.
int ExportEstimates(ExportParameterForm parameterForm);

}  // namespace velta::estimates

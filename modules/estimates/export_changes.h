// The DBF export of the change certificates the user marked (command 1600 of the estimate list)
// into a ZMINV, ZMINK, ZMGLV or ZMGLK file.
#pragma once

#include "export_estimates.h"

namespace velta::estimates {

// 1 when the export ran to its end or the user cancelled the folder choice, 0 when it stopped.
int ExportChanges(ExportParameterForm parameterForm);

}  // namespace velta::estimates

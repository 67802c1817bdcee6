// The clean-up of the constraints a structure conversion leaves on an Oracle catalogue.
#pragma once

#include <string>

namespace velta::penrook {

// Drops every constraint named "C_C__N_V_..." (the underscores literal) of the schema of the
// catalogue of the data folder (its firm's, or the general data's for firm 0), when that catalogue
// is connected and of kind "MERO.ORA"; failures are not looked at.
void DropTempConstraints(const std::string& dataFolder, unsigned firm);

}  // namespace velta::penrook

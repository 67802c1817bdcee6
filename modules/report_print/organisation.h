// An organisation as the prints show it: its name from LANTEM, with the account request also its
// bank account, which LANTEM gives in the module's field Uno60_BSch.
#pragma once

#include <cstdint>

#include "rub_variables.h"

namespace velta::report_print {

void ReadOrganisationName(int16_t organisation, RubVar name);
void ReadOrganisationWithAccount(int16_t organisation, RubVar name, RubVar account);

}  // namespace velta::report_print

// The counterparty as both prints show it: DEZORAV's partner record gives the identification code
// (the registration code of a legal entity, else the personal one) and, for a legal entity, the
// full name; a person's full name is the name the obligation shows.
#pragma once

#include <cstdint>

#include "rub_variables.h"
#include "velta/abi/fd.h"

namespace velta::report_print {

// Reads the counterparty (code and name into the fields when given) and puts its identification
// code into `code` and its full name into `fullName`, the variable `shortName` standing in for a
// person's. A counterparty not found clears both. True when found.
bool FillPartner(int32_t counterparty, MeroFD* codeField, MeroFD* nameField, RubVar code, RubVar fullName,
                 RubVar shortName);

}  // namespace velta::report_print

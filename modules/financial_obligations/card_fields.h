// The form fields of the obligation that only its script card names: the organisation's name, the
// commitment's date, the counterparty and its bank.
#pragma once

#include "velta/abi/fd.h"

namespace velta::brasko {

// The card field of that name; null for a name the card does not keep.
MeroFD* CardField(const char* name);

}  // namespace velta::brasko

// The exported procedures that run, and delete, financial obligations.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

int f_RubFinInsDoc_(int32_t commitment, uint8_t analyticsType, int32_t* newRcd, TableDescr* callerData);
int f_RubFinEdtDoc_(int32_t obligation, int32_t defaultCounterparty, uint8_t mode, TableDescr* callerData);
int f_RubFinDelDoc_(int32_t obligation, uint8_t locate);

}  // namespace velta::brasko

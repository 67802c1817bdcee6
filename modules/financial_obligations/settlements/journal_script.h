#pragma once
#include <cstdint>
namespace velta::brasko {
// Script procedure of "_FIN_ENT": builds the settlements journal for the period and currency and
// replaces the station's rows of header type 71 in TempDocS. Answers 0, as scripts expect.
int16_t FILL_OBR_ACCPLTCNT(uint16_t startDate, uint16_t endDate, const char* currency, int16_t quotationType);
}  // namespace velta::brasko

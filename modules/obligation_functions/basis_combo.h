// The basis-document combos of a legal commitment and of a financial obligation: attached over the
// caller's variables, driven by the window library's combo messages.
#pragma once

#include "obligation_functions/exports.h"

namespace velta::keltrin {

void f_cmbAddItemRD_(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t* operation,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, MeroFD* sum, uint8_t* properties,
                     char* cellX, char* cellY, TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode, MeroFD* kekvSum,
                     uint8_t* numbering, uint16_t dateLimit);
void f_cmbAddItemRDFin_(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t unused,
                        int32_t* counterparty, char* registrationCode, uint16_t* date, uint8_t* numbering,
                        uint16_t dateLimit, MeroFD* sum);

}  // namespace velta::keltrin

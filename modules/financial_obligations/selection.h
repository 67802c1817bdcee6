// Choosing a financial obligation from the list of the form "FIN\wRubFinSel", and the resource
// flag sets of the obligation modules.
#pragma once

#include <cstdint>

namespace velta::brasko {

// The RubFin_Rcd of the obligation the user accepted, 0 when the form ended otherwise.
int32_t f_RubFinSelDoc_(int32_t document, int32_t counterparty, uint8_t account, uint16_t minimumDate);
// The same over every obligation.
int32_t f_RubFinSelDocEx_();
// Both sets hold bit 0 and the bits the flags select.
void f_Fin_StdRes_Init_(uint32_t* first, uint32_t* second, uint16_t flags);

}  // namespace velta::brasko

// The obligation's payment purpose: an entry `RubFin_Nazn` of GRIBAL's dictionary of purposes,
// shown and handed to new payments as its text `sRubFin_Nazn`.
#pragma once

#include "velta/abi/fd.h"

namespace velta::brasko {

// The text field `sRubFin_Nazn`, for the module's dictionary.
MeroFD* PurposeTextField();
// The purpose's text as shown; empty when the obligation has none.
const char* RfoPurposeText();

// The text of the obligation's purpose; a purpose the dictionary lacks is cleared.
void ReadRfoPurpose();
// The user picks the purpose; a pick changes the obligation.
void ChooseRfoPurpose();
// The obligation has no purpose any more.
void ClearRfoPurpose();
// The purpose's stored text is given back when the form closes.
void ReleaseRfoPurpose();

}  // namespace velta::brasko

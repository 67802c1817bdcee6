// The template fields a flow gets under the installation's country rules: the tax-payment details
// of its base document, and the settlement balances of the document it pays and its tax invoice.
#pragma once

namespace velta::dobrant {

// E_NPLST, E_KBK, E_OKATO, E_OSNPL, E_NALPER, E_NMRNAL, E_DATNAL and E_TYPPL of the flow in
// FinFlow's record buffer.
void FillTaxPaymentFields();
// CUA_FE_SmC and CUA_FE_SmP from the first paid document of A_FlwAcc.
void FillSettlementBalanceFields();

}  // namespace velta::dobrant

// The combos the commitment form attaches at its opening: the finance-estimate link (KELVOS) and
// the counterparty (DEZORAV), and the check that takes a contract's estimate link over.
#pragma once

namespace velta::savrel {

// Combo 0x6000100 over the commitment's estimate link, which the save writes; it shows the link the
// commitment has. RubRec's record buffer is kept.
void AttachUobEstimateCombo();
// Combo 0x6000009 with its short code 0x6000005 over sRub_KAgRcd and sRub_KAgCd; a new commitment
// starts without a counterparty.
void AttachUobCounterpartyCombo();
// For a contract: a commitment without an estimate link takes the contract's, which changes it, and
// the combo shows it.
void CheckUobEstimateLink();

}  // namespace velta::savrel

// Writing a financial obligation: its RubFin row and its KEKV lines, and the proposal of its
// register number.
#pragma once

#include <cstdint>

namespace velta::brasko {

// Writes the obligation in the record buffer and its lines from TRubFKEK in one transaction,
// after the checks that guard the write; false, after a message, when nothing was stored.
bool SaveObligation();
// The note date the settings give an obligation of that date; 0 when they give none.
uint16_t NoteDateFor(uint16_t obligationDate);
// A warning only, when the settings check the account and the base document names another one.
void WarnOnRfoAccountMismatch();
// RubFin_NmrR := the register number proposed for the obligation's date and organisation.
void NextRfoRegisterNumber();

}  // namespace velta::brasko

// The obligation editor's header: the register day of the legal commitment, and the fields that
// show its organisation, base document and state.
#pragma once

namespace velta::brasko {

// RubDDate, RubDYear and RubDOuRcd of the current legal commitment's register day; empty when it
// has none, never another commitment's.
void ReadRegisterDay();
void ClearRfoHeaderFields();
// The header of the current obligation under the current legal commitment.
void FillRfoHeaderFields();

}  // namespace velta::brasko

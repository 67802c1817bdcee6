// The named SQL statements of Savrel: their texts are those of resources/sql/Savrel.tsv, compiled in.
#pragma once

#include "statement.h"

namespace velta::savrel::sql {

using obligations::Statement;

extern const Statement kRegisterNumber;  // RubD2SQL: the largest register number of the organisation's year
// Every KEKV line of the commitment with its code and name (empty when the dictionary lacks the
// KEKV: the next store writes back what was loaded, so no line may be left out), the sum of the
// commitment's financial obligations on the line's KEKV as paid, and the rest.
// RubD2SQL, the copy's: the register day of a number and date within an organisation.
extern const Statement kCopyRegisterDay;
extern const Statement kKekvLines;  // RubKEKVSQL
// RubKEKVSQL, the line numbers': the largest number of a register day's lines that are no withdrawal.
extern const Statement kLastKekvNumber;
extern const Statement kPostingFields;  // pRubRec: the commitment's row as its posting templates read it
// qwSchZb: the organisation's account parameters for the commitment's register day
extern const Statement kAccountParams;
// RubFinSQL: the commitment's financial obligations with their KEKV and analytic sums and payments;
// the plain text and the one with a common table expression.
extern const Statement kObligationList;
extern const Statement kObligationListWith;
extern const Statement kContractDates;   // qwDogDt: the validity period of a contract
extern const Statement kObjectCurrency;  // OuParmSQL: the currency of an accounting object (X60_Val)
extern const Statement kKekvGroup;       // qw: the shortened-KEKV group of a KEKV record
extern const Statement kEstimateParams;  // qwGetParams: the organisation's estimate codes
// The KEKV sums of the organisation's other commitments of the year up to the register day: of the
// line's code, or of every code of its shortened-KEKV group.
extern const Statement kTakenByCode;   // qwGetSummRubKek
extern const Statement kTakenByGroup;  // qwGetSummRubKekGr
// The sums of the commitment's financial obligations per analytic card, as tRubAnl's 311 rows.
extern const Statement kCardSumsOfObligations;  // FinAnlSQL
extern const Statement kCommitmentCardTree;     // XAnlSQL: each card's parent, up to ten levels

// Every statement above, null-terminated.
extern const Statement* const kAll[];

}  // namespace velta::savrel::sql

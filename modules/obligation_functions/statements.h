// The named SQL statements of Keltrin: their texts are those of resources/sql/Keltrin.tsv, compiled in.
#pragma once

#include "statement.h"

namespace velta::keltrin::sql {

using obligations::Statement;

extern const Statement kObligationRow;       // RubFinSQL: the obligation's row as the value procedures read it
extern const Statement kObligationRegister;  // RubFinSQL: the obligation's register number
extern const Statement kCommitmentRow;       // RubRecSQL: the commitment's row
extern const Statement kCommitmentDay;       // RubRecSQL: the number of the commitment's register day
// RubFKEKSQL: a line's paid sum, the payments linked to its obligation singly plus the group rows,
// both of its article.
extern const Statement kLinePaid;
// RubKEKVSQL: a commitment's KEKV lines not withdrawn, with what its other obligations took of each.
extern const Statement kKekvComboSet;
// RubKEKVSQL: the largest number of a register day's lines that are no withdrawal.
extern const Statement kDayLastKekvNpp;
// qw: the largest number of a register day's lines.
extern const Statement kDayLastKekvNppAny;
// RubFKEKSQL: the largest line number of the obligations of a date and register number.
extern const Statement kObligationsLastKekvNpp;
// qw: the commitment's line of a KEKV and its number.
extern const Statement kCommitmentKekvLine;
extern const Statement kContractOperationSum;  // DogOpSQL: a contract operation's sum
extern const Statement kGroupSum;              // GrpSmSQL: a payment link's sum by article or card
// GrpSQL: the distinct obligations linked to a bank document, and the bank documents of an obligation.
extern const Statement kGroupObligations;
extern const Statement kGroupBankDocuments;

// A statement with the name its text has in the corpus, which differs where two run under one name.
struct CorpusEntry {
    const char* corpusName;
    const Statement* statement;
};
// Every statement above, ending with a null statement.
extern const CorpusEntry kAll[];

}  // namespace velta::keltrin::sql

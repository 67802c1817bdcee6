// The named SQL statements of Ardelin: their texts are those of resources/sql/Ardelin.tsv,
// compiled in.
#pragma once

#include "statement.h"

namespace velta::ardelin::sql {

using obligations::Statement;

// CBRfoGRP: deletes the payment groups whose bank document is gone.
extern const Statement kDeleteLostPaymentGroups;
// pDelLosFKEKV: deletes the obligation lines whose commitment or obligation is gone.
extern const Statement kDeleteLostObligationLines;
// RubKEKVSQL: a commitment's KEKV lines with their paid sums and remainders, for the working base.
extern const Statement kKekvLines;
// qw: gives the obligation lines without an accounting object their commitment's.
extern const Statement kObligationLinesOrgUnit;

struct CorpusEntry {
    const char* corpusName;
    const Statement* statement;
};
// Every statement above, ending with a null statement.
extern const CorpusEntry kAll[];

}  // namespace velta::ardelin::sql

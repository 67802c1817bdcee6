/*
 * Defines the SQL statements as pairs of the name a query runs under and its text. Where the two
 * names differ, the pair is written out with the text taken from another corpus entry:
 * kObligationRow runs as RubFinSQL with the text of RubFinRowSQL. Several statements can therefore
 * share a run name, and they are told apart by their object, not by that name.
 */
#include "statements.h"

#include "Keltrin_statements.h"

namespace velta::keltrin::sql {

// Run under the names the procedures give them; the corpus keeps each reader apart from the
// one-value text of its name.
const Statement kObligationRow = {"RubFinSQL", Named("RubFinRowSQL").text};
// Name and text come from the same corpus entry here, unlike the pair above that runs under the
// same name.
const Statement kObligationRegister = Named("RubFinSQL");
const Statement kCommitmentRow = {"RubRecSQL", Named("RubRecRowSQL").text};
const Statement kCommitmentDay = Named("RubRecSQL");
const Statement kLinePaid = Named("RubFKEKSQL");
const Statement kKekvComboSet = Named("RubKEKVSQL");
const Statement kDayLastKekvNpp = {"RubKEKVSQL", Named("RubKEKVNppSQL").text};
const Statement kDayLastKekvNppAny = {"qw", Named("KekvNppSQL").text};
const Statement kObligationsLastKekvNpp = {"RubFKEKSQL", Named("FinKekvNppSQL").text};
const Statement kCommitmentKekvLine = {"qw", Named("KekvLineSQL").text};
const Statement kContractOperationSum = Named("DogOpSQL");
const Statement kGroupSum = Named("GrpSmSQL");
const Statement kGroupObligations = Named("GrpSQL");
const Statement kGroupBankDocuments = {"GrpSQL", Named("GrpBnkSQL").text};

// Keyed by corpus name, which is unique in this list although run names such as qw repeat. The
// closing null pair lets a reader walk the array without a count.
const CorpusEntry kAll[] = {{"RubFinRowSQL", &kObligationRow},
                            {"RubFinSQL", &kObligationRegister},
                            {"RubRecRowSQL", &kCommitmentRow},
                            {"RubRecSQL", &kCommitmentDay},
                            {"RubFKEKSQL", &kLinePaid},
                            {"RubKEKVSQL", &kKekvComboSet},
                            {"RubKEKVNppSQL", &kDayLastKekvNpp},
                            {"KekvNppSQL", &kDayLastKekvNppAny},
                            {"FinKekvNppSQL", &kObligationsLastKekvNpp},
                            {"KekvLineSQL", &kCommitmentKekvLine},
                            {"DogOpSQL", &kContractOperationSum},
                            {"GrpSmSQL", &kGroupSum},
                            {"GrpSQL", &kGroupObligations},
                            {"GrpBnkSQL", &kGroupBankDocuments},
                            {nullptr, nullptr}};

}  // namespace velta::keltrin::sql

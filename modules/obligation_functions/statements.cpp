#include "statements.h"

namespace velta::keltrin::sql {

namespace {

// resources/sql/Keltrin.tsv, compiled in at build time.
constexpr obligations::StoredText kTexts[] = {
#include "Keltrin_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }

}  // namespace

// Run under the names the procedures give them; the corpus keeps each reader apart from the
// one-value text of its name.
const Statement kObligationRow = {"RubFinSQL", Named("RubFinRowSQL").text};
const Statement kObligationRegister = Named("RubFinSQL");
const Statement kCommitmentRow = {"RubRecSQL", Named("RubRecRowSQL").text};
const Statement kCommitmentDay = Named("RubRecSQL");
const Statement kLinePaid = Named("RubFKEKSQL");

const CorpusEntry kAll[] = {{"RubFinRowSQL", &kObligationRow}, {"RubFinSQL", &kObligationRegister},
                            {"RubRecRowSQL", &kCommitmentRow}, {"RubRecSQL", &kCommitmentDay},
                            {"RubFKEKSQL", &kLinePaid},        {nullptr, nullptr}};

}  // namespace velta::keltrin::sql

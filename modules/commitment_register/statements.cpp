#include "statements.h"

namespace velta::ardelin::sql {

namespace {

// resources/sql/Ardelin.tsv, compiled in at build time.
constexpr obligations::StoredText kTexts[] = {
#include "Ardelin_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }

}  // namespace

const Statement kDeleteLostPaymentGroups = Named("CBRfoGRP");
const Statement kDeleteLostObligationLines = Named("pDelLosFKEKV");
const Statement kKekvLines = Named("RubKEKVSQL");
// The query object of the window's close keeps the name of the repair statements' "qw".
const Statement kObligationLinesOrgUnit = {"qw", Named("qwRcdOU").text};

const CorpusEntry kAll[] = {{"CBRfoGRP", &kDeleteLostPaymentGroups},
                            {"pDelLosFKEKV", &kDeleteLostObligationLines},
                            {"qwRcdOU", &kObligationLinesOrgUnit},
                            {"RubKEKVSQL", &kKekvLines},
                            {nullptr, nullptr}};

}  // namespace velta::ardelin::sql

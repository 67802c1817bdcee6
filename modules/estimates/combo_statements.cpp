#include "combo_statements.h"

namespace velta::estimates::sql {

namespace {

// resources/sql/Tervane.tsv, compiled in at build time.
constexpr obligations::StoredText kTexts[] = {
#include "Tervane_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }

}  // namespace

const Statement kKpkOfRecord = Named("qGetKPK");
const Statement kKekvOfRecord = Named("qGetKEKV");
const Statement kKekvDopOfRecord = obligations::Under(kTexts, "qGetKEKV", "qGetKEKVDop");
const Statement kKdbOfRecord = Named("qGetKDB");
const Statement kOrgOfRecord = Named("qGetOrg");
const Statement kOrgList = Named("qListKshOrg");

const CorpusEntry kComboAll[] = {
    {"qGetKPK", &kKpkOfRecord}, {"qGetKEKV", &kKekvOfRecord}, {"qGetKEKVDop", &kKekvDopOfRecord},
    {"qGetKDB", &kKdbOfRecord}, {"qGetOrg", &kOrgOfRecord},   {"qListKshOrg", &kOrgList},
    {nullptr, nullptr},
};

}  // namespace velta::estimates::sql

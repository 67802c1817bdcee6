/*
 * Defines the combo lookups by statement name and lists them in a table closed by a null entry.
 */
#include "combo_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

const Statement kKpkOfRecord = Named("qGetKPK");
const Statement kKekvOfRecord = Named("qGetKEKV");
// Shares the name qGetKEKV with the statement above, so the table lists it as qGetKEKVDop to keep
// the two apart.
const Statement kKekvDopOfRecord = Under("qGetKEKV", "qGetKEKVDop");
const Statement kKdbOfRecord = Named("qGetKDB");
const Statement kOrgOfRecord = Named("qGetOrg");
const Statement kOrgList = Named("qListKshOrg");

const CorpusEntry kComboAll[] = {
    {"qGetKPK", &kKpkOfRecord}, {"qGetKEKV", &kKekvOfRecord}, {"qGetKEKVDop", &kKekvDopOfRecord},
    {"qGetKDB", &kKdbOfRecord}, {"qGetOrg", &kOrgOfRecord},   {"qListKshOrg", &kOrgList},
    {nullptr, nullptr},
};

}  // namespace velta::estimates::sql

// The fixed lookups of the combo procedures; resources/sql/Tervane.tsv holds their texts.
#pragma once

#include "statements.h"

namespace velta::estimates::sql {

extern const Statement kKpkOfRecord;      // qGetKPK
extern const Statement kKekvOfRecord;     // qGetKEKV
extern const Statement kKekvDopOfRecord;  // qGetKEKV into the additional KEKV's fields
extern const Statement kKdbOfRecord;      // qGetKDB
extern const Statement kOrgOfRecord;      // qGetOrg
extern const Statement kOrgList;          // qListKshOrg, the organisation dictionary's rows
// Every statement above, ending with a null statement.
extern const CorpusEntry kComboAll[];

}  // namespace velta::estimates::sql

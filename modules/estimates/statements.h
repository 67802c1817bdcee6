// The named SQL statements of Tervane: their texts are those of resources/sql/Tervane.tsv, compiled in.
#pragma once

#include "statement.h"

namespace velta::estimates::sql {

using obligations::Statement;

// A setting read from the site's parameters (multi-site mode) or from the firm's.
struct SettingStatements {
    Statement site;
    Statement firm;
};
extern const SettingStatements kTypeDetail;     // sUnoOp_DatSmR
extern const SettingStatements kCheckLim;       // sUnoOp_ContrSm
extern const SettingStatements kCheckSumY;      // sUnoOp_NoProv
extern const SettingStatements kCheckStrOnDir;  // sUnoOpStOnD

extern const Statement kAnnualEstimate;     // qGetKshRcd
extern const Statement kGetFilter;          // qGetDetStt
extern const Statement kInsertFilter;       // qInsDetStt
extern const Statement kSaveFilter;         // qUpdDetStt
extern const Statement kGetQuery;           // qGetRstPrm with gsQueryID, gsIsUser
extern const Statement kGetOwnQuery;        // qGetRstPrm with hcQueryID, hcIsUser (type 4)
extern const Statement kInsertQuery;        // qInsRstPrm
extern const Statement kSaveQuery;          // qUpdDetStt with gsQueryID, gsIsUser
extern const Statement kSaveOwnQuery;       // qUpdDetStt with hcQueryID, hcIsUser (type 4)
extern const Statement kInsertAnnualRow;    // qInsY4MSum
extern const Statement kAnnualGroups;       // qGetYKshSum
extern const Statement kKekvFlags;          // qGetKEKVSet
extern const Statement kUpdateCertificate;  // strUpdKshChng
extern const Statement kInsertCertificate;  // strInsKshChng

// A statement with the name its text has in the corpus, which differs where two run under one name.
struct CorpusEntry {
    const char* corpusName;
    const Statement* statement;
};
// Every statement above, ending with a null statement.
extern const CorpusEntry kAll[];

}  // namespace velta::estimates::sql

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

// The working rows (KshTmpD) and their roll-up; the forms of an estimate and of a change certificate.
struct RowStatements {
    Statement estimate;
    Statement certificate;
};
extern const Statement kDistributionKdb;      // qFindKEKV of a distribution's estimate
extern const Statement kClearWorkingRows;     // qClearTmpD
extern const Statement kWriteWorkingRow;      // qUpdTmpD
extern const Statement kParentKekv;           // qFindKEKV of a KEKV's parent
extern const RowStatements kSiblingSums;      // qFindSum
extern const RowStatements kParentPermanent;  // qFindRcdKshDet
extern const Statement kWriteParentRow;       // qUpdTmpDTop

// A statement with the name its text has in the corpus, which differs where two run under one name.
struct CorpusEntry {
    const char* corpusName;
    const Statement* statement;
};
// Every statement above, ending with a null statement.
extern const CorpusEntry kAll[];

}  // namespace velta::estimates::sql

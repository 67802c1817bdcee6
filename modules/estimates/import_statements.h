// The named SQL statements of the imports (universal import of estimates and changes, text import
// and the code lookups); their texts are those of resources/sql/Tervane.tsv, compiled in.
#pragma once

#include "statements.h"

namespace velta::estimates::sql {

// A statement whose Oracle form differs; the module runs the form of the server type.
struct DialectStatement {
    Statement mssql;
    Statement oracle;
};

extern const Statement kFindNetCode;           // qGetKpol
extern const DialectStatement kFindKvk;        // qGetKVK
extern const Statement kFindKpk;               // qFindKPK
extern const Statement kFindKpkInOrg;          // qFindKpkInOrg
extern const DialectStatement kFindKekv;       // qFindKEKV
extern const Statement kFindRevenueCode;       // qFindKDB
extern const Statement kFindImportHeader;      // qFindSmt
extern const Statement kInsertImportHeader;    // qInsTervane
extern const Statement kFindDuplicateRow;      // qGetDuplicate
extern const Statement kInsertImportRow;       // qInsKshDet
extern const Statement kYearEstimates;         // qGetImpKsh
extern const Statement kEstimateRowIds;        // qGetImpKshRows
extern const Statement kDeleteEstimateRows;    // qDelKshDet
extern const Statement kDeleteEstimate;        // qDelTervane
extern const Statement kYearCertificates;      // qGetImpChng
extern const Statement kCertificateRowIds;     // qGetImpChngRows
extern const Statement kDeleteChangeRows;      // qDelChngDet
extern const Statement kDeleteCertificate;     // qDelKshChanges
extern const Statement kFindMainEstimate;      // qFindKsh
extern const Statement kFindCertificate;       // qFindSmt
extern const Statement kInsertCertificateRow;  // qInsTervane
extern const Statement kRaiseCertificateSum;   // qInsKshChngOSum
extern const Statement kSiteNetCode;           // qGetKRK in multi-site mode
extern const Statement kAnySiteNetCode;        // qGetKRK otherwise
extern const Statement kFindChangeRow;         // qSelKshDet
extern const Statement kUpdateChangeRow;       // qUpdetKshDet
extern const Statement kInsertChangeRow;       // qInsKshDet
extern const Statement kKekvRecord;            // qGetKEKVRcd
extern const Statement kKpkvRecord;            // qGetKPKVRcd
extern const Statement kRevenueRecord;         // qGetKDBRcd

// Every statement above under its corpus name, ending with a null statement.
extern const CorpusEntry kImportAll[];

}  // namespace velta::estimates::sql

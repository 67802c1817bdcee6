// The named SQL statements of the estimate lists; their texts are those of resources/sql/Tervane.tsv,
// compiled in.
#pragma once

#include "window_statements.h"

namespace velta::estimates::sql {

extern const DocumentStatements kRowIds;   // qGetCdOpr of the estimate and of the change certificate
extern const Statement kCertificateCount;  // qGetChng4Ksh
extern const Statement kForeignUnits;      // qGetKRK2Det
extern const Statement kChangeList;        // qKshChngList
extern const Statement kTopLevel;          // qGetKshOrgTopLevel
extern const Statement kCopyHeader;        // qCpyKshHdr
extern const Statement kSourceRows;        // qGetKshSrcStr
extern const Statement kCopyRow;           // qPutKshDstStr

// Every statement above under its corpus name, ending with a null statement.
extern const CorpusEntry kListAll[];

}  // namespace velta::estimates::sql

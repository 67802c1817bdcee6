// The named SQL statements of the DBF exports; their texts are those of resources/sql/Tervane.tsv,
// compiled in.
#pragma once

#include "statements.h"

namespace velta::estimates::sql {

extern const Statement kExportRows;           // qGetKshDet: annual and monthly estimates
extern const Statement kExportAnnualRows;     // qGetYKshDet: year sums by short KEKV
extern const Statement kExportMonthlyRows;    // qGetMKshDet: monthly plans by summary KEKV
extern const Statement kStampEstimateExport;  // qSetLstExpDt
extern const Statement kChangeRows;           // qGetKshChng: marked certificates' lines
extern const Statement kChangeAnnualRows;     // qGetYChng: their year sums by short KEKV
extern const Statement kChangeMonthlyRows;    // qGetMChng: monthly certificates by summary KEKV
extern const Statement kStampChangeExport;    // qSetLstExpDt of the certificates

// Every statement above under its corpus name, ending with a null statement.
extern const CorpusEntry kExportAll[];

}  // namespace velta::estimates::sql

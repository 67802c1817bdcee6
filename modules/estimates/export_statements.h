// The named SQL statements of the DBF exports; their texts are those of resources/sql/Tervane.tsv,
// compiled in.
#pragma once

#include "import_statements.h"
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

// A change query narrowed to the rows of the organisation whose EDRPOU is a site's: the site
// :QzICdSte's, or, where there is no site code, the first such organisation of any site.
struct OwnOrganisationStatements {
    DialectStatement site;
    DialectStatement anySite;
};
extern const OwnOrganisationStatements kOwnChangeRows;         // qGetKshChng
extern const OwnOrganisationStatements kOwnChangeAnnualRows;   // qGetYChng
extern const OwnOrganisationStatements kOwnChangeMonthlyRows;  // qGetMChng

// Every statement above under its corpus name, ending with a null statement.
extern const CorpusEntry kExportAll[];

}  // namespace velta::estimates::sql

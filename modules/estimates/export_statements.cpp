/*
 * Binds the SQL statements of the DBF exports to their texts in the compiled corpus. A statement
 * has a name it runs under and a corpus name its text is found by; for most the two agree, while
 * the narrowed change queries and the change stamp borrow the name of another statement. The table
 * at the end lists the statements by corpus name.
 */
#include "export_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

const Statement kExportRows = Named("qGetKshDet");
const Statement kExportAnnualRows = Named("qGetYKshDet");
const Statement kExportMonthlyRows = Named("qGetMKshDet");
const Statement kStampEstimateExport = Named("qSetLstExpDt");
const Statement kChangeRows = Named("qGetKshChng");
const Statement kChangeAnnualRows = Named("qGetYChng");
const Statement kChangeMonthlyRows = Named("qGetMChng");
// Runs as qSetLstExpDt, like the estimate stamp, but with the text kept under qSetLstExpDtChng.
const Statement kStampChangeExport = Under("qSetLstExpDt", "qSetLstExpDtChng");

namespace {

// Both forms of the text the corpus keeps under `corpusName`, run under `name`.
consteval DialectStatement BothUnder(const char* name, const char* corpusName) {
    // Being consteval, the lookup is done while compiling and costs nothing at run time.
    return {Under(name, corpusName), {name, obligations::NamedOracle(kTexts, corpusName).text}};
}

}  // namespace

// The site form comes first and the anySite form second, in the order of the struct's members.
// Both run under the name of the plain query they stand in for, so choosing another text does not
// change the query's name.
const OwnOrganisationStatements kOwnChangeRows = {BothUnder("qGetKshChng", "qGetKshChngUserTopSite"),
                                                  BothUnder("qGetKshChng", "qGetKshChngUserTop")};
const OwnOrganisationStatements kOwnChangeAnnualRows = {BothUnder("qGetYChng", "qGetYChngUserTopSite"),
                                                        BothUnder("qGetYChng", "qGetYChngUserTop")};
const OwnOrganisationStatements kOwnChangeMonthlyRows = {BothUnder("qGetMChng", "qGetMChngUserTopSite"),
                                                         BothUnder("qGetMChng", "qGetMChngUserTop")};

// Keyed by corpus name because run names repeat: qGetKshChng alone is shared by three statements.
// For the narrowed queries the entry points at the mssql form. The null pair marks the end and
// must stay last.
const CorpusEntry kExportAll[] = {{"qGetKshDet", &kExportRows},
                                  {"qGetYKshDet", &kExportAnnualRows},
                                  {"qGetMKshDet", &kExportMonthlyRows},
                                  {"qSetLstExpDt", &kStampEstimateExport},
                                  {"qGetKshChng", &kChangeRows},
                                  {"qGetYChng", &kChangeAnnualRows},
                                  {"qGetMChng", &kChangeMonthlyRows},
                                  {"qSetLstExpDtChng", &kStampChangeExport},
                                  {"qGetKshChngUserTopSite", &kOwnChangeRows.site.mssql},
                                  {"qGetKshChngUserTop", &kOwnChangeRows.anySite.mssql},
                                  {"qGetYChngUserTopSite", &kOwnChangeAnnualRows.site.mssql},
                                  {"qGetYChngUserTop", &kOwnChangeAnnualRows.anySite.mssql},
                                  {"qGetMChngUserTopSite", &kOwnChangeMonthlyRows.site.mssql},
                                  {"qGetMChngUserTop", &kOwnChangeMonthlyRows.anySite.mssql},
                                  {nullptr, nullptr}};

}  // namespace velta::estimates::sql

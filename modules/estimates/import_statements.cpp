/*
 * Defines the import statements as constants built from the compiled-in SQL texts, each looked up
 * by its name. Most have one form for every server; those made by Both carry a second one for
 * Oracle, and ForServer picks between them at run time. Where one name serves several texts, Under
 * gives the statement a separate corpus name. kImportAll then ties each corpus name to the address
 * of its statement, so a new statement needs a declaration in the header, a definition here and an
 * entry there.
 */
#include "import_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

namespace {

// Being consteval, it is evaluated at compile time and takes only constant names; no lookup is
// left for run time.
consteval DialectStatement Both(const char* name) { return {Named(name), obligations::NamedOracle(kTexts, name)}; }

}  // namespace

// These constants are visible to other files only because the header declares them extern; a
// namespace-scope const without that would stay local to this file.
const Statement kFindNetCode = Named("qGetKpol");
const DialectStatement kFindKvk = Both("qGetKVK");
const Statement kFindKpk = Named("qFindKPK");
// Run with OrgRcd and KpkRcd together, after both ids have been found.
const Statement kFindKpkInOrg = Named("qFindKpkInOrg");
const DialectStatement kFindKekv = Both("qFindKEKV");
const Statement kFindRevenueCode = Named("qFindKDB");
const Statement kFindImportHeader = Named("qFindSmt");
const Statement kInsertImportHeader = Named("qInsTervane");
const Statement kFindDuplicateRow = Named("qGetDuplicate");
const Statement kInsertImportRow = Named("qInsKshDet");
// Takes the year and yields document ids; the next three statements then work on one document id
// each.
const Statement kYearEstimates = Named("qGetImpKsh");
const Statement kEstimateRowIds = Named("qGetImpKshRows");
// The second name, qDelKshDetImport, is the one listed in kImportAll; the first stays the
// statement's own name.
const Statement kDeleteEstimateRows = Under("qDelKshDet", "qDelKshDetImport");
const Statement kDeleteEstimate = Named("qDelTervane");
const Statement kYearCertificates = Named("qGetImpChng");
const Statement kCertificateRowIds = Named("qGetImpChngRows");
const Statement kDeleteChangeRows = Named("qDelChngDet");
const Statement kDeleteCertificate = Named("qDelKshChanges");
const Statement kFindMainEstimate = Named("qFindKsh");
// Shares the name qFindSmt with kFindImportHeader, so the corpus name qFindSmtChng keeps the two
// apart.
const Statement kFindCertificate = Under("qFindSmt", "qFindSmtChng");
const Statement kInsertCertificateRow = Under("qInsTervane", "qInsTervaneChng");
const Statement kRaiseCertificateSum = Named("qInsKshChngOSum");
const Statement kSiteNetCode = Named("qGetKRK");
const Statement kAnySiteNetCode = Under("qGetKRK", "qGetKRKAll");
const Statement kFindChangeRow = Named("qSelKshDet");
const Statement kUpdateChangeRow = Named("qUpdetKshDet");
const Statement kInsertChangeRow = Under("qInsKshDet", "qInsKshDetChng");
const Statement kKekvRecord = Named("qGetKEKVRcd");
const Statement kKpkvRecord = Named("qGetKPKVRcd");
const Statement kRevenueRecord = Named("qGetKDBRcd");

// Dialect statements are entered with their SQL Server form only. The closing null pair marks the
// end for readers, who get no length from the extern declaration, so new entries go before it.
const CorpusEntry kImportAll[] = {{"qGetKpol", &kFindNetCode},
                                  {"qGetKVK", &kFindKvk.mssql},
                                  {"qFindKPK", &kFindKpk},
                                  {"qFindKpkInOrg", &kFindKpkInOrg},
                                  {"qFindKEKV", &kFindKekv.mssql},
                                  {"qFindKDB", &kFindRevenueCode},
                                  {"qFindSmt", &kFindImportHeader},
                                  {"qInsTervane", &kInsertImportHeader},
                                  {"qGetDuplicate", &kFindDuplicateRow},
                                  {"qInsKshDet", &kInsertImportRow},
                                  {"qGetImpKsh", &kYearEstimates},
                                  {"qGetImpKshRows", &kEstimateRowIds},
                                  {"qDelKshDetImport", &kDeleteEstimateRows},
                                  {"qDelTervane", &kDeleteEstimate},
                                  {"qGetImpChng", &kYearCertificates},
                                  {"qGetImpChngRows", &kCertificateRowIds},
                                  {"qDelChngDet", &kDeleteChangeRows},
                                  {"qDelKshChanges", &kDeleteCertificate},
                                  {"qFindKsh", &kFindMainEstimate},
                                  {"qFindSmtChng", &kFindCertificate},
                                  {"qInsTervaneChng", &kInsertCertificateRow},
                                  {"qInsKshChngOSum", &kRaiseCertificateSum},
                                  {"qGetKRK", &kSiteNetCode},
                                  {"qGetKRKAll", &kAnySiteNetCode},
                                  {"qSelKshDet", &kFindChangeRow},
                                  {"qUpdetKshDet", &kUpdateChangeRow},
                                  {"qInsKshDetChng", &kInsertChangeRow},
                                  {"qGetKEKVRcd", &kKekvRecord},
                                  {"qGetKPKVRcd", &kKpkvRecord},
                                  {"qGetKDBRcd", &kRevenueRecord},
                                  {nullptr, nullptr}};

}  // namespace velta::estimates::sql

/*
 * Ties each statement constant of the document windows to its named text and lists them all in one
 * lookup table. Named is used where the statement's name is also its corpus name; Under gives the
 * name first and the differing corpus name second. Pairs put the estimate's statement first and
 * the change certificate's second, and callers pick the member by document. The table holds
 * addresses of these constants, not copies, so a constant and its table entry are always the same
 * object.
 */
#include "window_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

// The pairs are filled by position, estimate then certificate. Both members have one type, so
// swapped names would compile and run the statement of the other document. The header's extern
// declaration gives these const objects external linkage, which they would not have by themselves.
const DocumentStatements kCellIds = {Named("qGetKshCelRcd"), Named("qGetChngCelRcd")};
const DocumentStatements kDeleteCells = {Named("qDelKshCel"), Named("qDelChngCel")};
// Only the estimate's half needs Under: its statement is qDelKshDet, but its corpus name is
// qDelKshDetImport. The certificate's half has one name for both.
const DocumentStatements kDeleteRows = {Under("qDelKshDet", "qDelKshDetImport"), Named("qDelChngDet")};
// Here both halves have corpus names unlike their statement names, so a search for qDelKshDoc or
// qDelKshChng in kWindowAll finds nothing; look for qDelTervane and qDelKshChanges.
const DocumentStatements kDeleteHeader = {Under("qDelKshDoc", "qDelTervane"), Under("qDelKshChng", "qDelKshChanges")};
const Statement kOrganisationGroup = Named("qGetKshGrpRcd");
const Statement kDuplicateNumber = Named("TestDupNumberKSHCHANGES");
const Statement kCertificateTotal = Named("qPutChngOSum");
const Statement kDeleteDuplicateLineCells = Named("qDelChngCelDup");
const Statement kDeleteDuplicateLines = Named("qDelKshChngDet");
const Statement kChildKekv = Under("qFindKEKV", "qFindKEKVChild");
// Has the same statement name, qSelModed, as kMarkedEstimateRows. The corpus names qSelModedChng
// and qSelModed keep the two texts apart, so the second argument must not be dropped here.
const Statement kMarkedChangeRows = Under("qSelModed", "qSelModedChng");
const Statement kMergeChangeLine = Named("qMergeChngDet");
// The two names have nothing in common: the statement is qCheckExist, the corpus name
// qGetDuplicate.
const Statement kFindEstimateLine = Under("qCheckExist", "qGetDuplicate");
const Statement kMarkedEstimateRows = Named("qSelModed");
// The update and the insert of an estimate line both take a corpus name ending in Win, while their
// statement names lack it.
const Statement kUpdateEstimateLine = Under("qUpdKshDet", "qUpdKshDetWin");
const Statement kInsertEstimateLine = Under("qInsKshDet", "qInsKshDetWin");
// This name has no leading q, unlike most of its neighbours; its entry in kWindowAll repeats it
// exactly.
const Statement kClearRowMark = Named("UpdKshTmpD");
const Statement kSimilarPlan = Named("qGetPlanName");
const Statement kOtherDetailPlan = Named("qCheckDetMonthPlan");
const Statement kOrganisationFlag = Named("qGetOrgNstFlg");
const Statement kDistributedCells = Named("qGetAnlCelRcd");
const Statement kCorrectEstimateSums = Named("qCorrectSumKsh");
const Statement kCorrectChangeSums = Named("qCorrectSumChng");
const Statement kEstimateMonthTotals = Named("qUpdSumI");
const Statement kUnequalMonths = Named("qGetUnequalMonths");
const DocumentStatements kFindCell = {Named("qGetKshCel"), Named("qGetChngCel")};
const DocumentStatements kMoveCell = {Named("qModifyKshCel"), Named("qModifyChngCel")};
const DocumentStatements kInsertCell = {Named("qInsKshCel"), Named("qInsChngCel")};
// Not to be confused with kDeleteCells, which runs qDelKshCel or qDelChngCel. Both constants are
// DocumentStatements, so the compiler does not notice one used for the other.
const DocumentStatements kDeleteCell = {Named("qDeleteKshCel"), Named("qDeleteChngCel")};
const Statement kCellDistribution = Named("qSelectFinAnl");
const Statement kOtherLevelSums = Named("qGetOtherLevelSums");
const Statement kOwnEstimateLine = Named("qGetDetStr");
const Statement kGridRows = Named("qKshTmpDRows");
const Statement kChangeMarks = Named("qGetKshChngd");
const Statement kChangeLinesOfRow = Named("qGetKshChngLines");
const Statement kSuperiorSums = Named("qGetUpLvlSums");
const Statement kOtherLevelLines = Named("qGetOtherLevelLines");
const Statement kSubordinateCount = Named("qGetSubOrgCount");
const Statement kViews = Named("qGetKshDetCombo");
// The Ukrainian twin of kViews: the same statement name with its own corpus name, so the language
// is chosen by choosing the constant.
const Statement kViewsUkrainian = Under("qGetKshDetCombo", "qGetKshDetComboUkr");
// One name with two dialects: the first member is the SQL Server statement and the second is
// looked up by NamedOracle in kTexts. Only the mssql member is entered in kWindowAll.
const DialectStatement kAnnualFromLines = {Named("qUpdTmpDSumY"), obligations::NamedOracle(kTexts, "qUpdTmpDSumY")};
// Both halves have the statement name qUpdateKSHTMPDSum, so only the corpus name tells the
// certificate's text from the estimate's.
const DocumentStatements kParentRowsFromLines = {Named("qUpdateKSHTMPDSum"),
                                                 Under("qUpdateKSHTMPDSum", "qUpdateKSHTMPDSumChng")};
const Statement kEstimateCode = Named("qGetCdDoc");
const Statement kChangeAnalytics = Named("qGetChngAnl");
const Statement kChangeLineInfo = Named("qGetChngLineInfo");
const Statement kChangeLineFinanced = Named("qGetChngLineDistr");
const Statement kChangeDocumentCode = Named("qUpdKshChngCdDoc");

// Each key is the corpus name: the only argument of Named, or the second one of Under. A new
// statement needs its definition, its extern declaration and an entry here, and a pair needs an
// entry for each half. Entries must stand before the closing null pair, since that pair marks the
// end for whoever walks the table.
const CorpusEntry kWindowAll[] = {{"qGetKshCelRcd", &kCellIds.estimate},
                                  {"qGetChngCelRcd", &kCellIds.certificate},
                                  {"qDelKshCel", &kDeleteCells.estimate},
                                  {"qDelChngCel", &kDeleteCells.certificate},
                                  {"qDelKshDetImport", &kDeleteRows.estimate},
                                  {"qDelChngDet", &kDeleteRows.certificate},
                                  {"qDelTervane", &kDeleteHeader.estimate},
                                  {"qDelKshChanges", &kDeleteHeader.certificate},
                                  {"qGetKshGrpRcd", &kOrganisationGroup},
                                  {"TestDupNumberKSHCHANGES", &kDuplicateNumber},
                                  {"qPutChngOSum", &kCertificateTotal},
                                  {"qDelChngCelDup", &kDeleteDuplicateLineCells},
                                  {"qDelKshChngDet", &kDeleteDuplicateLines},
                                  {"qFindKEKVChild", &kChildKekv},
                                  {"qSelModedChng", &kMarkedChangeRows},
                                  {"qMergeChngDet", &kMergeChangeLine},
                                  {"qGetDuplicate", &kFindEstimateLine},
                                  {"qSelModed", &kMarkedEstimateRows},
                                  {"qUpdKshDetWin", &kUpdateEstimateLine},
                                  {"qInsKshDetWin", &kInsertEstimateLine},
                                  {"UpdKshTmpD", &kClearRowMark},
                                  {"qGetPlanName", &kSimilarPlan},
                                  {"qCheckDetMonthPlan", &kOtherDetailPlan},
                                  {"qGetOrgNstFlg", &kOrganisationFlag},
                                  {"qGetAnlCelRcd", &kDistributedCells},
                                  {"qCorrectSumKsh", &kCorrectEstimateSums},
                                  {"qCorrectSumChng", &kCorrectChangeSums},
                                  {"qUpdSumI", &kEstimateMonthTotals},
                                  {"qGetUnequalMonths", &kUnequalMonths},
                                  {"qGetKshCel", &kFindCell.estimate},
                                  {"qGetChngCel", &kFindCell.certificate},
                                  {"qModifyKshCel", &kMoveCell.estimate},
                                  {"qModifyChngCel", &kMoveCell.certificate},
                                  {"qInsKshCel", &kInsertCell.estimate},
                                  {"qInsChngCel", &kInsertCell.certificate},
                                  {"qDeleteKshCel", &kDeleteCell.estimate},
                                  {"qDeleteChngCel", &kDeleteCell.certificate},
                                  {"qSelectFinAnl", &kCellDistribution},
                                  {"qGetOtherLevelSums", &kOtherLevelSums},
                                  {"qGetDetStr", &kOwnEstimateLine},
                                  {"qKshTmpDRows", &kGridRows},
                                  {"qGetKshChngd", &kChangeMarks},
                                  {"qGetKshChngLines", &kChangeLinesOfRow},
                                  {"qGetUpLvlSums", &kSuperiorSums},
                                  {"qGetOtherLevelLines", &kOtherLevelLines},
                                  {"qGetSubOrgCount", &kSubordinateCount},
                                  {"qGetKshDetCombo", &kViews},
                                  {"qGetKshDetComboUkr", &kViewsUkrainian},
                                  {"qUpdTmpDSumY", &kAnnualFromLines.mssql},
                                  {"qUpdateKSHTMPDSum", &kParentRowsFromLines.estimate},
                                  {"qUpdateKSHTMPDSumChng", &kParentRowsFromLines.certificate},
                                  {"qGetCdDoc", &kEstimateCode},
                                  {"qGetChngAnl", &kChangeAnalytics},
                                  {"qGetChngLineInfo", &kChangeLineInfo},
                                  {"qGetChngLineDistr", &kChangeLineFinanced},
                                  {"qUpdKshChngCdDoc", &kChangeDocumentCode},
                                  {nullptr, nullptr}};

}  // namespace velta::estimates::sql

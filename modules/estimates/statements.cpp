/*
 * Defines the module's general SQL statements and a table of them keyed by corpus name. Each
 * constant joins the name a statement runs under to a stored text. Where several texts share a run
 * name, Under names the text separately, so the run name alone does not identify a statement. Code
 * runs the constants, while the table serves lookups over the whole set.
 */
#include "statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

// In each setting pair the site text is stored under the run name itself and the firm text under
// that name with Firm added. The order matters, as the first member is the site's.
const SettingStatements kTypeDetail = {Named("qGetTypeDetail"), Under("qGetTypeDetail", "qGetTypeDetailFirm")};
const SettingStatements kCheckLim = {Named("qGetCheckLim"), Under("qGetCheckLim", "qGetCheckLimFirm")};
const SettingStatements kCheckSumY = {Named("qGetCheckSumY"), Under("qGetCheckSumY", "qGetCheckSumYFirm")};
const SettingStatements kCheckStrOnDir = {Named("qGetCheckStrOnDir"),
                                          Under("qGetCheckStrOnDir", "qGetCheckStrOnDirFirm")};

const Statement kAnnualEstimate = Named("qGetKshRcd");
const Statement kGetFilter = Named("qGetDetStt");
const Statement kInsertFilter = Named("qInsDetStt");
// Three statements run as qUpdDetStt: this one with the text of that name, and the two query saves
// below with texts of their own.
const Statement kSaveFilter = Named("qUpdDetStt");
const Statement kGetQuery = Named("qGetRstPrm");
// Shares its run name with kGetQuery but has another text, whose parameters are named differently.
// The caller must bind the fields that belong to the text it picked.
const Statement kGetOwnQuery = Under("qGetRstPrm", "qGetRstPrmOwn");
const Statement kInsertQuery = Named("qInsRstPrm");
const Statement kSaveQuery = Under("qUpdDetStt", "qUpdDetSttQuery");
const Statement kSaveOwnQuery = Under("qUpdDetStt", "qUpdDetSttQueryOwn");
const Statement kInsertAnnualRow = Named("qInsY4MSum");
const Statement kAnnualGroups = Named("qGetYKshSum");
const Statement kKekvFlags = Named("qGetKEKVSet");
const Statement kUpdateCertificate = Named("strUpdKshChng");
const Statement kInsertCertificate = Named("strInsKshChng");
// The name qFindKEKV covers two unrelated lookups, this one and kParentKekv. No text is used here
// under the plain name, so neither serves as a default for the other.
const Statement kDistributionKdb = Under("qFindKEKV", "qFindKEKVDistr");
const Statement kClearWorkingRows = Named("qClearTmpD");
const Statement kWriteWorkingRow = Named("qUpdTmpD");
const Statement kParentKekv = Under("qFindKEKV", "qFindKEKVParent");
// The first member serves an estimate and the second a change certificate, whose text carries the
// Chng suffix. Swapping them would still compile, as both have the same type.
const RowStatements kSiblingSums = {Named("qFindSum"), Under("qFindSum", "qFindSumChng")};
const RowStatements kParentPermanent = {Named("qFindRcdKshDet"), Under("qFindRcdKshDet", "qFindRcdKshDetChng")};
const Statement kWriteParentRow = Named("qUpdTmpDTop");

// Holds 31 entries and then the null pair that stops a walk. The keys are corpus names, so
// qUpdDetStt, qUpdDetSttQuery and qUpdDetSttQueryOwn stand apart here although they run under one
// name. A new constant needs a line here too, with the same corpus name as in its definition.
const CorpusEntry kAll[] = {{"qGetTypeDetail", &kTypeDetail.site},
                            {"qGetTypeDetailFirm", &kTypeDetail.firm},
                            {"qGetCheckLim", &kCheckLim.site},
                            {"qGetCheckLimFirm", &kCheckLim.firm},
                            {"qGetCheckSumY", &kCheckSumY.site},
                            {"qGetCheckSumYFirm", &kCheckSumY.firm},
                            {"qGetCheckStrOnDir", &kCheckStrOnDir.site},
                            {"qGetCheckStrOnDirFirm", &kCheckStrOnDir.firm},
                            {"qGetKshRcd", &kAnnualEstimate},
                            {"qGetDetStt", &kGetFilter},
                            {"qInsDetStt", &kInsertFilter},
                            {"qUpdDetStt", &kSaveFilter},
                            {"qGetRstPrm", &kGetQuery},
                            {"qGetRstPrmOwn", &kGetOwnQuery},
                            {"qInsRstPrm", &kInsertQuery},
                            {"qUpdDetSttQuery", &kSaveQuery},
                            {"qUpdDetSttQueryOwn", &kSaveOwnQuery},
                            {"qInsY4MSum", &kInsertAnnualRow},
                            {"qGetYKshSum", &kAnnualGroups},
                            {"qGetKEKVSet", &kKekvFlags},
                            {"strUpdKshChng", &kUpdateCertificate},
                            {"strInsKshChng", &kInsertCertificate},
                            {"qFindKEKVDistr", &kDistributionKdb},
                            {"qClearTmpD", &kClearWorkingRows},
                            {"qUpdTmpD", &kWriteWorkingRow},
                            {"qFindKEKVParent", &kParentKekv},
                            {"qFindSum", &kSiblingSums.estimate},
                            {"qFindSumChng", &kSiblingSums.certificate},
                            {"qFindRcdKshDet", &kParentPermanent.estimate},
                            {"qFindRcdKshDetChng", &kParentPermanent.certificate},
                            {"qUpdTmpDTop", &kWriteParentRow},
                            {nullptr, nullptr}};

}  // namespace velta::estimates::sql

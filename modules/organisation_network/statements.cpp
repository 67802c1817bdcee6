#include "statements.h"

namespace velta::network::sql {

namespace {

// resources/sql/Molvex.tsv, compiled in at build time.
constexpr obligations::StoredText kTexts[] = {
#include "Molvex_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }
consteval Statement Oracle(const char* name) { return obligations::NamedOracle(kTexts, name); }
consteval Statement Under(const char* name, const char* corpusName) {
    return obligations::Under(kTexts, name, corpusName);
}
consteval Statement UnderOracle(const char* name, const char* corpusName) {
    return {name, obligations::NamedOracle(kTexts, corpusName).text};
}

}  // namespace

const NetCodeStatements kNetCode = {Under("qGetNetCd", "qGetNetCdSite"), Under("qGetNetCd", "qGetNetCdSiteYear"),
                                    Under("qGetNetCd", "qGetNetCdFirm"), Under("qGetNetCd", "qGetNetCdFirmYear")};
const NetCodeStatements kTopLevelCode = {
    Under("qGetNetCd", "qGetNetCdTopLevelSite"), Under("qGetNetCd", "qGetNetCdTopLevelSiteYear"),
    Under("qGetNetCd", "qGetNetCdTopLevelFirm"), Under("qGetNetCd", "qGetNetCdTopLevelFirmYear")};
const Statement kOrgByEdrpou = Under("qGetOrg", "qGetOrgByEdrpou");
const Statement kLevelByNetCode = Named("qGetLev");
const Statement kDegreeBySite = Named("qGetSRK");
const Statement kClearOrgList = Named("qClearKshTmpS");
const Statement kDeleteFlowLinks = Named("qDeleteFromKshDistrInFlow");
const Statement kDistrDetailSite = Under("qGetTypeDetail", "qGetDistrDetail");
const Statement kDistrDetailFirm = Under("qGetTypeDetail", "qGetDistrDetailFirm");
const Statement kDistrEstimate = Under("qGetKshRcd", "qGetDistrKshRcd");
const SumStatements kEstimateSum = {Under("KshSumYearOnParams", "KshSumYearOnParamsYear"),
                                    Under("KshSumYearOnParams", "KshSumYearOnParamsMonth"),
                                    Under("KshSumYearOnParams", "KshSumYearOnParamsMonthShort")};
const SumStatements kEstimateSumOracle = {UnderOracle("KshSumYearOnParams", "KshSumYearOnParamsYear"),
                                          UnderOracle("KshSumYearOnParams", "KshSumYearOnParamsMonth"),
                                          UnderOracle("KshSumYearOnParams", "KshSumYearOnParamsMonthShort")};
const Statement kEstimateExists = Named("qFindSm");
const Statement kRegionByCode = Under("qSelRgn", "qSelRgnByCode");
const Statement kRegionByRecord = Under("qSelRgn", "qSelRgnByRcd");
const Statement kTreasuryByRecord = Under("qGetDKU", "qGetDKUByRcd");
const Statement kRenumberedOrg = Named("qUpdKshOrg");
const RenumberStatements kRenumberMsSql = {{Named("qUpdTervane"), Named("qUpdKshDet"), Named("qUpdKshChanges"),
                                            Named("qUpdKshChngDet"), Named("qUpdKshDistr"), Named("qUpdKshDstrDet")}};
const RenumberStatements kRenumberOracle = {{Oracle("qUpdTervane"), Oracle("qUpdKshDet"), Oracle("qUpdKshChanges"),
                                             Oracle("qUpdKshChngDet"), Oracle("qUpdKshDistr"),
                                             Oracle("qUpdKshDstrDet")}};
const Statement kNextAccountNumber = Named("qGetOrgSchNpp");
const Statement kOwnEdrpouSite = Under("qGetEDRPOU", "qGetEDRPOUSite");
const Statement kOwnEdrpouFirm = Under("qGetEDRPOU", "qGetEDRPOUFirm");
const Statement kDuplicateAccounts = Named("qFindDupOrgSch");
const Statement kDeleteAccount = Named("qLogDelOrgSch");
const Statement kInsertExecutor = Under("qSaveDictRec", "qSaveDictRecInsert");
const Statement kUpdateExecutor = Under("qSaveDictRec", "qSaveDictRecUpdate");
const Statement kExecutorExists = Named("qExistKVV");
const Statement kOrganisationList = Named("qGetOrgList");
const Statement kDistributionList = Named("qGetDistrList");
const Statement kPendingKpkvLink = Named("qGetOrgEdtOper");
const Statement kHasSubGroup = Named("qHasSubGrp");
const Statement kNetworkSettings = Named("qGetOrgNstFlg");
const Statement kInsertSettings = Named("qInsOrgNstRec");
const Statement kUpdateSettings = Named("qUpdOrgNstFlg");
const Statement kKdbSources = Named("qGetKdbSources");

}  // namespace velta::network::sql

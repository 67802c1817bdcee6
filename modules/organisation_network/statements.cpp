/*
 * Defines the SQL statements that code such as RenumberNetCode runs through NamedQuery, as
 * constants without logic of their own. Named takes a single name; Under takes the name listed in
 * statements.h and a second one that tells apart the texts sharing it, and the Oracle helpers do
 * the same for that server. Structs bundle the variants of one query and are filled by position,
 * so the order of the entries decides which variant a caller gets. The constants get external
 * linkage from their extern declarations in statements.h; a const defined here without one would
 * stay local to this file.
 */
#include "statements.h"

#include "Molvex_statements.h"

namespace velta::network::sql {

// Filled by position as site, siteYear, firm, firmYear. The members share one type, so swapped
// entries would still compile: qGetNetCdFirm must stay third and qGetNetCdFirmYear fourth.
const NetCodeStatements kNetCode = {Under("qGetNetCd", "qGetNetCdSite"), Under("qGetNetCd", "qGetNetCdSiteYear"),
                                    Under("qGetNetCd", "qGetNetCdFirm"), Under("qGetNetCd", "qGetNetCdFirmYear")};
// Same member order as kNetCode and the same name qGetNetCd, so that name alone does not tell the
// two sets apart; the second argument, with TopLevel in it, does.
const NetCodeStatements kTopLevelCode = {
    Under("qGetNetCd", "qGetNetCdTopLevelSite"), Under("qGetNetCd", "qGetNetCdTopLevelSiteYear"),
    Under("qGetNetCd", "qGetNetCdTopLevelFirm"), Under("qGetNetCd", "qGetNetCdTopLevelFirmYear")};
// The name qGetOrg is shared by several statements further down, among them kOpenWithNetCode,
// kOrgByNetCode and kCounterpartyByEdrpou. A change meant for one of them belongs to the text of
// its second name.
const Statement kOrgByEdrpou = Under("qGetOrg", "qGetOrgByEdrpou");
const Statement kLevelByNetCode = Named("qGetLev");
const Statement kDegreeBySite = Named("qGetSRK");
const Statement kClearOrgList = Named("qClearKshTmpS");
const Statement kPutOrgList = Named("qPutOrgList");
const Statement kDeleteFlowLinks = Named("qDeleteFromKshDistrInFlow");
const Statement kDistrDetailSite = Under("qGetTypeDetail", "qGetDistrDetail");
const Statement kDistrDetailFirm = Under("qGetTypeDetail", "qGetDistrDetailFirm");
const Statement kDistrEstimate = Under("qGetKshRcd", "qGetDistrKshRcd");
// Entries follow SumStatements: year, month, monthByShortKekv. The last two differ only in the
// Short ending, so a swap is easy to overlook.
const SumStatements kEstimateSum = {Under("KshSumYearOnParams", "KshSumYearOnParamsYear"),
                                    Under("KshSumYearOnParams", "KshSumYearOnParamsMonth"),
                                    Under("KshSumYearOnParams", "KshSumYearOnParamsMonthShort")};
// The same names as in kEstimateSum, entry for entry, taken through UnderOracle. The two sets are
// separate constants, so a caller has to choose by server type itself; ForServer works on
// ServerForms only.
const SumStatements kEstimateSumOracle = {UnderOracle("KshSumYearOnParams", "KshSumYearOnParamsYear"),
                                          UnderOracle("KshSumYearOnParams", "KshSumYearOnParamsMonth"),
                                          UnderOracle("KshSumYearOnParams", "KshSumYearOnParamsMonthShort")};
const Statement kEstimateExists = Named("qFindSm");
const Statement kDeleteUnreferencedOrgs = Named("qDelKshDet");
const Statement kKvkName = Named("qGetNmKpk");
const Statement kSiteByEdrpou = Under("qGetSte", "qGetSteByEdrpou");
const Statement kImportedOrg = Named("qGetOrgUniImp");
// Dated and undated forms are separate statements, for update and insert alike, so a missing start
// date is settled by the choice of statement and not by a parameter value.
const Statement kUpdateOrgDated = Under("qUpdOrg", "qUpdOrgDated");
const Statement kUpdateOrgUndated = Under("qUpdOrg", "qUpdOrgUndated");
const Statement kInsertOrgDated = Under("qInsOrg", "qInsOrgDated");
const Statement kInsertOrgUndated = Under("qInsOrg", "qInsOrgUndated");
const Statement kRegionByCode = Under("qSelRgn", "qSelRgnByCode");
const Statement kRegionByRecord = Under("qSelRgn", "qSelRgnByRcd");
const Statement kTreasuryByRecord = Under("qGetDKU", "qGetDKUByRcd");
const Statement kTreasuryByCode = Named("qGetDKU");
const Statement kSystemDictionary = Named("qGetSysDict");
const Statement kOpenTreasuries = Named("qListDKU");
const Statement kRegions = Named("qListRgn");
const Statement kDictionaryExecutors = Named("qDictKVV");
const Statement kDictionaryKpkv = Named("qDictKPK");
const Statement kDictionaryKdb = Named("qDictKDB");
const Statement kDeleteExecutor = Named("qDelDictRec");
const Statement kAccountList = Named("qOrgSchList");
const Statement kAccountFunds = Named("qGetSchFunds");
const Statement kAccountProgrammeCode = Named("pQwKBK");
// A read in spite of qUpd in its name: RenumberNetCode passes the organisation's record and
// fetches KshOrgDtBeg and KshOrgKPOL, so both fields have to stay in its result.
const Statement kRenumberedOrg = Named("qUpdKshOrg");
// RenumberNetCode runs the six in this order with the same four inputs: new code, old code, year
// and opening date. The array has six places; with fewer entries the rest would be empty
// statements that the loop still runs.
const RenumberStatements kRenumberMsSql = {{Named("qUpdTervane"), Named("qUpdKshDet"), Named("qUpdKshChanges"),
                                            Named("qUpdKshChngDet"), Named("qUpdKshDistr"), Named("qUpdKshDstrDet")}};
// Keep entries and order equal to kRenumberMsSql, since the loop treats either set alike; a
// document added to one has to be added to the other.
const RenumberStatements kRenumberOracle = {{NamedOracle("qUpdTervane"), NamedOracle("qUpdKshDet"),
                                             NamedOracle("qUpdKshChanges"), NamedOracle("qUpdKshChngDet"),
                                             NamedOracle("qUpdKshDistr"), NamedOracle("qUpdKshDstrDet")}};
const Statement kNextAccountNumber = Named("qGetOrgSchNpp");
const Statement kOwnEdrpouSite = Under("qGetEDRPOU", "qGetEDRPOUSite");
const Statement kOwnEdrpouFirm = Under("qGetEDRPOU", "qGetEDRPOUFirm");
const Statement kDuplicateAccounts = Named("qFindDupOrgSch");
const Statement kDeleteAccount = Named("qLogDelOrgSch");
const Statement kInsertExecutor = Under("qSaveDictRec", "qSaveDictRecInsert");
const Statement kUpdateExecutor = Under("qSaveDictRec", "qSaveDictRecUpdate");
const Statement kExecutorExists = Named("qExistKVV");
const Statement kAddOrg = Named("qAddOrg");
// The name qUpdOrg also covers the updates of the import and of the network files. This one has
// its own text, so a column added here does not reach kUpdateOrgDated or kUpdateFileOrg.
const Statement kUpdateOrg = Under("qUpdOrg", "qUpdOrgAccept");
const Statement kCloseOrg = Named("qDelOrg");
const Statement kDeletePending = Named("qDelOrgEdt");
const Statement kAddOrgKvv = Named("qAddOrgKVV");
const Statement kDeleteOrgKvv = Named("qDelOrgKVV");
const Statement kAddOrgKpk = Named("qAddOrgKPK");
const Statement kDeleteOrgKpk = Named("qDelOrgKPK");
const Statement kDeleteKvvPending = Named("qDelKVVEdt");
const Statement kDeleteKpkPending = Named("qDelKPKEdt");
const Statement kOrgCounterparty = Under("qEdtOrgGrp", "qEdtOrgGrpOrg");
const Statement kPendingCounterparty = Under("qEdtOrgGrp", "qEdtOrgGrpEdt");
// A server procedure call: the host checks it where the procedure is registered, not the corpus.
const Statement kRemoveOrg = {"qRemoveOrg", "{call spKshOrgRemove( :pOrgRcd )}"};
const Statement kPendingOperation = Named("qGetOrgEdtOper");
// The index chooses the dates: 0 both, 1 closing, 2 opening. Closing stands before opening, so an
// index that assumes the opening date comes first would change the wrong one.
const DateStatements kPendingDates = {{Under("qUpdOrgDt", "qUpdOrgDtEdtBoth"), Under("qUpdOrgDt", "qUpdOrgDtEdtEnd"),
                                       Under("qUpdOrgDt", "qUpdOrgDtEdtBeg")}};
// Same index order as kPendingDates, so one index fits both: 1 gives qUpdOrgDtEdtEnd there and
// qUpdOrgDtEnd here.
const DateStatements kOrgDates = {
    {Under("qUpdOrgDt", "qUpdOrgDtBoth"), Under("qUpdOrgDt", "qUpdOrgDtEnd"), Under("qUpdOrgDt", "qUpdOrgDtBeg")}};
const Statement kPutOrgHistory = Named("qUpdHistory");
const Statement kServerDateTime = Named("qGetSrvDateTime");
const Statement kCountEstimateRows = Named("qGetCountKshDet");
const Statement kCountChangeRows = Named("qGetCountChngDet");
const Statement kFundManagerOf = Under("qGetPol", "qGetFundManagerOf");
const Statement kUnusedOfSite = Under("qGetKshOrgRcd", "qGetKshOrgRcdSite");
const Statement kUnused = Under("qGetKshOrgRcd", "qGetKshOrgRcdAll");
const Statement kOtherGroupWithCode = Named("qCheckGrpCd");
const Statement kVisibleSubGroups = Named("qHasSubGrp");
const Statement kGroupOrganisations = Named("qHasOrg");
const Statement kAddGroup = Named("qAddGrp");
const Statement kPutGroupAccess = Named("qPutGrpAcc");
const Statement kUpdateGroup = Named("qUpdGrp");
// Links of the organisations, the group itself and its access entries are removed by three
// separate statements. Running kDeleteGroup does not run the other two.
const Statement kUngroupOrganisations = Named("qDelGrpLnk");
const Statement kDeleteGroup = Named("qDelGrp");
const Statement kDeleteGroupAccess = Named("qDelGrpAcc");
const Statement kMoveOrganisation = Under("qMoveToGrp", "qMoveToGrpOrg");
const Statement kMovePendingOrganisation = Under("qMoveToGrp", "qMoveToGrpEdt");
const Statement kFindKpkLink = Named("qFindLnkKSHORGKPK");
const Statement kFindPendingKpkLink = Named("qFindLnkKSHORGKPKEDT");
const Statement kFindKdbLink = Named("qFindLnkKSHORGKDB");
const Statement kChosenLinks = Named("qGetChosenLinks");
const Statement kClearChosenLinks = Named("qClearChosenLinks");
const Statement kPutPendingKpkLink = Under("qPutKlsLnk", "qPutKlsLnkKPK");
const Statement kPutKdbLink = Under("qPutKlsLnk", "qPutKlsLnkKDB");
const Statement kOrgCodeAndName = Under("qFindRecord", "qFindRecordOrg");
const Statement kUsedKpkvCodes = Named("qFinKPKB");
const Statement kUsedKdbCodes = Named("qFinKDB");
const Statement kDeleteKpkLinks = Named("qDelLnk");
const Statement kDeleteKdbLinks = Under("qDelLnk", "qDelLnkKDB");
const Statement kOwnOrganisationSite = Under("qGetEDRPOU", "qGetEDRPOUOwnSite");
const Statement kOwnOrganisationFirm = Under("qGetEDRPOU", "qGetEDRPOUOwnFirm");
// Net code and level are each checked by a pair, open organisations under qGetOrg and pending ones
// under qGetOrgEdt. Either half sees only its own rows, so a full check takes both.
const Statement kOpenWithNetCode = Under("qGetOrg", "qGetOrgSameNetCd");
const Statement kPendingWithNetCode = Under("qGetOrgEdt", "qGetOrgEdtSameNetCd");
const Statement kOpenWithLevel = Under("qGetOrg", "qGetOrgSameSrk");
const Statement kPendingWithLevel = Under("qGetOrgEdt", "qGetOrgEdtSameSrk");
const Statement kSameNetCode = Named("qGetSameOrg");
const Statement kOrganisationList = Named("qGetOrgList");
const Statement kDistributionList = Named("qGetDistrList");
// PendingKpkvLink runs this for a grid row and reads fldDetectedOper, where 0 counts as no pending
// link. It shares the name qGetOrgEdtOper with kPendingOperation, which has a different text.
const Statement kPendingKpkvLink = Under("qGetOrgEdtOper", "qGetOrgEdtOperKpk");
const Statement kNetworkSettings = Named("qGetOrgNstFlg");
const Statement kInsertSettings = Named("qInsOrgNstRec");
const Statement kUpdateSettings = Named("qUpdOrgNstFlg");
const Statement kKdbSources = Named("qGetKdbSources");
const Statement kInsertDistr = Named("qInsDistr");
const Statement kUpdateDistr = Named("qUpdDistr");
const Statement kUpdateDistrEstimate = Under("qUpdDistr", "qUpdDistrKshRcd");
const Statement kDeleteDistrRows = Named("qDelDstrDet");
const Statement kDeleteDistr = Named("qDelKshDstr");
const Statement kDistrByNumber = Named("qGetDistr");
const Statement kDuplicateDistr = Named("TestDupNumberKSHDISTR");
const Statement kDistrPaid = Named("DistrPaid");
const Statement kDistrRowLinks = Named("qDistrDetLinks");
const Statement kDistrRowsPosted = Named("qDistrDocPrw");
const Statement kDistrRowPosted = Under("qDistrDocPrw", "qDistrDocPrwRow");
const Statement kDistrRowsWithdrawn = Named("qKshDistrPrw");
const Statement kDistrYear = Named("qDistrYear");
const Statement kSavedRowSum = Named("qDistrRowSum");
const Statement kOrgSite = Named("qFindKshOrgCdSte");
const Statement kPayingObjects = Named("qGetDistrCombo");
const Statement kReceivingObjects = Under("qGetDistrCombo", "qGetDistrComboRecv");
const Statement kStatementRows = Named("qGetDistrDet");
const Statement kLinkedRows = Under("qGetDistrDet", "qGetDistrDetLinked");
const Statement kStatementRowCodes = Named("qGetDistrData");
const Statement kInsertFlowLink = Named("qInsDistrInFlow");
const Statement kFlowLinkExists = Named("qDistrFlowLinkExists");
const Statement kDeleteFlowLink = Named("qDelDistrDetInFinFlow");

const Statement kClearWorkstationLinks = Named("qDelKshTmpSStation");
const Statement kWorkstationLinks = Named("qGetKshTmpSRows");
const Statement kPutWorkstationLink = Named("qPutKshTmpSRow");
const Statement kDeleteWorkstationLink = Named("qDelKshTmpSRow");
const Statement kMarkWorkstationLinkDeleted = Named("qMarkKshTmpSRowDeleted");
// The qGetKlsLnk, qDelKlsLnk and qPutKlsLnk families end in KVV, KPK or KDB for the kind of link.
// The put forms for KPK and KDB stand higher up, as kPutPendingKpkLink and kPutKdbLink.
const Statement kExecutorLinksOf = Under("qGetKlsLnk", "qGetKlsLnkKVV");
const Statement kProgrammeLinksOf = Under("qGetKlsLnk", "qGetKlsLnkKPK");
const Statement kKdbLinksOf = Under("qGetKlsLnk", "qGetKlsLnkKDB");
const Statement kUsedProgrammeCode = Under("qFindRecord", "qFindRecordKPK");
const Statement kUsedKdbCode = Under("qFindRecord", "qFindRecordKDB");
const Statement kDeleteExecutorLinks = Under("qDelKlsLnk", "qDelKlsLnkKVV");
const Statement kDeletePendingProgrammeLinks = Under("qDelKlsLnk", "qDelKlsLnkKPK");
const Statement kDeleteOrgKdbLinks = Under("qDelKlsLnk", "qDelKlsLnkKDB");
const Statement kPutPendingExecutorLink = Under("qPutKlsLnk", "qPutKlsLnkKVV");
const Statement kUpdateOrgDates = Named("qUpdateOrgDt");
const Statement kSiteKvk = Named("qGetKVK");
const Statement kSiteName = Named("qGetSteName");
const Statement kExecutorLinkGrid = Named("qLnkGridKVV");
const Statement kProgrammeLinkGrid = Named("qLnkGridKPK");
const Statement kKdbLinkGrid = Named("qLnkGridKDB");

// The bare name qGetOrg reads counterparties, while the forms with a second name read
// organisations. Writing Named in place of Under for one of those would therefore query the wrong
// rows.
const Statement kCounterpartyByEdrpou = Named("qGetOrg");
const Statement kPendingOrgByEdrpou = Under("qGetOrg", "qGetOrgPendingByEdrpou");
const Statement kOrgByNetCode = Under("qGetOrg", "qGetOrgByNetCd");
const Statement kOpenOrgByNetCode = Under("qGetOrg", "qGetOrgByNetCdDated");
const Statement kOrgByFileKeys = Under("qGetOrg", "qGetOrgByKeys");
const Statement kTreasuryNumber = Named("qGetKSHDKUNum");
const Statement kFileOrgKrk = Named("qGetKRK");
const Statement kInsertFileOrg = Under("qInsOrg", "qInsOrgFile");
const Statement kInsertFileOrgDated = Under("qInsOrg", "qInsOrgFileDated");
const Statement kUpdateFileOrg = Under("qUpdOrg", "qUpdOrgFile");
const Statement kUpdateFileOrgDated = Under("qUpdOrg", "qUpdOrgFileDated");
const Statement kUpdateCorrection = Named("qUpdOrgCorr");
const Statement kInsertCorrection = Named("qInsOrgCorr");
const Statement kCorrectionOfAccepted = Under("qInsOrgCorr", "qInsOrgCorrAccepted");
const Statement kPendingOrgByNetCode = Under("qGetOrg", "qGetOrgEdtByNetCd");
const Statement kInsertLinkCorrection = Named("qAddOrgKVVEdt");
const Statement kSignatories = Named("qGetFIORuk");
const Statement kFirmCard = Named("qGetFrmInfo");
// A separate constant, not half of a ServerForms pair, so ForServer cannot choose it; the caller
// decides between it and kFirmCard.
const Statement kFirmCardOracle = NamedOracle("qGetFrmInfo");
const Statement kSiteNetCodes = Named("qGetKSHORGKPOL");
const Statement kSiteOrgSites = Under("qGetKSHORGKPOL", "qGetKSHORGCdSte");
const Statement kExecutorRows = Named("qGetData");
const Statement kPendingProgrammeLinks = Under("qGetData", "qGetDataLinkKpk");
const Statement kPendingExecutorLinks = Under("qGetData", "qGetDataLinkKvv");
const Statement kHistoryOfDay = Named("qGetHistoryOfDay");
// Entries are msSql, then oracle, as ForServer expects: server type 1 yields the first, any other
// value, such as 2, the second. Both carry the same names, so only the helper shows which server
// an entry is for.
const ServerForms kMonthEstimateOwn = {Under("qGetKshSum", "qGetKshSumOwn"),
                                       UnderOracle("qGetKshSum", "qGetKshSumOwn")};
const ServerForms kMonthEstimateNetwork = {Under("qGetKshSum", "qGetKshSumNetwork"),
                                           UnderOracle("qGetKshSum", "qGetKshSumNetwork")};
const ServerForms kDistributedBefore = {Named("qGetFinDoSum"), NamedOracle("qGetFinDoSum")};
const Statement kDistributedHere = Named("qGetFinSum");
const Statement kKekvParent = Named("qFindKEKV");
const Statement kUpdateWorkingRow = Named("qUpdTmpD");
const Statement kSubCodesSum = Named("qFindSum");
const Statement kSavedParentRow = Named("qFindRcdKshDet");
const Statement kUpdateParentRow = Named("qUpdTmpDTop");
const Statement kModifiedRows = Named("qSelModed");
const Statement kMergeDistrRow = Named("qMergeDstrDet");
const Statement kWorkingTotal = Named("qGetTotalSum");
const Statement kStoreDistrTotal = Named("qUpdTotalSum");
const Statement kSubCodeOfKekv = Named("qGetSubKEKV");
const Statement kRowFlowDocument = Named("qGetRowFlow");
const Statement kSubCodeSavedSums = Named("qUpdateKSHTMPDSum");
const Statement kSavedRowOf = Named("qGetDstrDetRcd");
const Statement kRowCell = Named("qGetDstrDetCel");
// Update is for a known cell and insert for a new one; the choice is the caller's, as the shared
// name qModifyDstrDetCel does not make it.
const Statement kMoveRowCell = Under("qModifyDstrDetCel", "qModifyDstrDetCelUpdate");
const Statement kInsertRowCell = Under("qModifyDstrDetCel", "qModifyDstrDetCelInsert");
const Statement kDeleteRowCell = Named("qDeleteDstrDetCel");
const Statement kCellAnalytics = Under("qSelectFinAnl", "qSelectDstrFinAnl");
const Statement kInsertDistrRow = Named("qInsDstrDet");
const Statement kDistrGridRows = Named("qGetDistrDetRows");
const Statement kEstimateCardFile = Named("qGetDistrKshCard");
const ServerForms kVddRows = {Under("qGetDistr", "qGetDistrExport"), UnderOracle("qGetDistr", "qGetDistrExport")};
// One result row here can stand for several of kVddRows, since the rows are summed, so the two are
// not interchangeable where rows are counted.
const ServerForms kVddRowsByKdb = {Under("qGetDistr", "qGetDistrExportByKdb"),
                                   UnderOracle("qGetDistr", "qGetDistrExportByKdb")};
const Statement kStampDistrExport = Under("qSetLstExpDt", "qSetLstExpDtDistr");
const Statement kSignatureSetName = Named("qGetSprSign");
const Statement kSignatureSets = Named("qListSprSign");
const Statement kEstimateShowsKdb = Named("qGetDistrKshKDB");

}  // namespace velta::network::sql

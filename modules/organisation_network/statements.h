// The named SQL statements of Molvex: their texts are those of resources/sql/Molvex.tsv, compiled in.
#pragma once

#include <cstdint>

#include "statement.h"

namespace velta::network::sql {

using obligations::Statement;

// The forms of the site's net code: multi-site through the sites, single site through the
// enterprise card; each without and with the year's dates.
struct NetCodeStatements {
    Statement site;
    Statement siteYear;
    Statement firm;
    Statement firmYear;
};
// KshSumYearOnParams: the annual figures, the months up to the date's, and those months by the
// short KEKV.
struct SumStatements {
    Statement year;
    Statement month;
    Statement monthByShortKekv;
};

extern const NetCodeStatements kNetCode;       // qGetNetCd: the net code
extern const NetCodeStatements kTopLevelCode;  // qGetNetCd: the fund-manager code
extern const Statement kOrgByEdrpou;           // qGetOrg
extern const Statement kLevelByNetCode;        // qGetLev
extern const Statement kDegreeBySite;          // qGetSRK
extern const Statement kClearOrgList;          // qClearKshTmpS
extern const Statement kPutOrgList;            // qPutOrgList
extern const Statement kDeleteFlowLinks;       // qDeleteFromKshDistrInFlow
extern const Statement kDistrDetailSite;       // the detail setting of the site
extern const Statement kDistrDetailFirm;       // the detail setting of the firm
extern const Statement kDistrEstimate;         // qGetKshRcd
extern const SumStatements kEstimateSum;
extern const SumStatements kEstimateSumOracle;
extern const Statement kEstimateExists;  // qFindSm
// The universal import of the organisation network.
extern const Statement kDeleteUnreferencedOrgs;  // qDelKshDet
extern const Statement kKvkName;                 // qGetNmKpk
extern const Statement kSiteByEdrpou;            // the site of an EDRPOU code
extern const Statement kImportedOrg;             // qGetOrgUniImp
extern const Statement kUpdateOrgDated;          // qUpdOrg with the start date
extern const Statement kUpdateOrgUndated;        // qUpdOrg without it
extern const Statement kInsertOrgDated;          // qInsOrg with the start date
extern const Statement kInsertOrgUndated;        // qInsOrg without it
extern const Statement kRegionByCode;            // qSelRgn
extern const Statement kRegionByRecord;          // qSelRgn
extern const Statement kTreasuryByRecord;        // qGetDKU
extern const Statement kTreasuryByCode;          // qGetDKU
extern const Statement kSystemDictionary;        // the rows of a system dictionary a fill copies
extern const Statement kOpenTreasuries;          // qListDKU
extern const Statement kRegions;                 // qListRgn
extern const Statement kDictionaryExecutors;     // the dictionary list's executors
extern const Statement kDictionaryKpkv;          // the dictionary list's programme codes
extern const Statement kDictionaryKdb;           // the dictionary list's KDB codes
extern const Statement kDeleteExecutor;          // an executor marked as deleted
extern const Statement kAccountList;             // the accounts page's rows
extern const Statement kAccountFunds;            // the treasury's funds for the account form
extern const Statement kAccountProgrammeCode;    // pQwKBK
// The renumbering of a net code: the organisation's opening date and old code, then the documents
// of that year in the order they are renumbered, in the forms of the two server types.
extern const Statement kRenumberedOrg;  // qUpdKshOrg
struct RenumberStatements {
    Statement forms[6];
};
extern const RenumberStatements kRenumberMsSql;
extern const RenumberStatements kRenumberOracle;
extern const Statement kNextAccountNumber;  // qGetOrgSchNpp
extern const Statement kOwnEdrpouSite;      // qGetEDRPOU
extern const Statement kOwnEdrpouFirm;      // qGetEDRPOU
extern const Statement kDuplicateAccounts;  // the other live accounts with the same fields
extern const Statement kDeleteAccount;      // qLogDelOrgSch
extern const Statement kInsertExecutor;     // qSaveDictRec
extern const Statement kUpdateExecutor;     // qSaveDictRec
extern const Statement kExecutorExists;     // whether an executor has the code
// The main window's grids, row style, tree and settings.
extern const Statement kOrganisationList;  // the organisation grid's rows
extern const Statement kDistributionList;  // the distribution grid's rows
extern const Statement kPendingKpkvLink;   // qGetOrgEdtOper
extern const Statement kNetworkSettings;   // qGetOrgNstFlg
extern const Statement kInsertSettings;    // qInsOrgNstRec
extern const Statement kUpdateSettings;    // the settings' flags
extern const Statement kKdbSources;        // the sources of financing of the KDB codes

// The maintenance of organisations over their pending rows.
extern const Statement kAddOrg;               // qAddOrg
extern const Statement kUpdateOrg;            // qUpdOrg
extern const Statement kCloseOrg;             // qDelOrg
extern const Statement kDeletePending;        // the pending row of an organisation
extern const Statement kAddOrgKvv;            // qAddOrgKVV
extern const Statement kDeleteOrgKvv;         // qDelOrgKVV
extern const Statement kAddOrgKpk;            // qAddOrgKPK
extern const Statement kDeleteOrgKpk;         // qDelOrgKPK
extern const Statement kDeleteKvvPending;     // qDelKVVEdt
extern const Statement kDeleteKpkPending;     // qDelKPKEdt
extern const Statement kOrgCounterparty;      // qEdtOrgGrp on KshOrg
extern const Statement kPendingCounterparty;  // qEdtOrgGrp on KshOrgEdt
extern const Statement kRemoveOrg;            // qRemoveOrg
extern const Statement kPendingOperation;     // qGetOrgEdtOper
// qUpdOrgDt: both dates, the closing date, the opening date.
struct DateStatements {
    Statement forms[3];
};
extern const DateStatements kPendingDates;
extern const DateStatements kOrgDates;
extern const Statement kPutOrgHistory;      // qUpdHistory
extern const Statement kServerDateTime;     // the server's date and time, "YYYY-MM-DD HH:MM:SS"
extern const Statement kCountEstimateRows;  // qGetCountKshDet
extern const Statement kCountChangeRows;    // qGetCountChngDet
extern const Statement kFundManagerOf;      // other organisations naming a net code as fund manager
extern const Statement kUnusedOfSite;       // qGetKshOrgRcd
extern const Statement kUnused;             // qGetKshOrgRcd

// Groups, moves and links.
extern const Statement kOtherGroupWithCode;       // qCheckGrpCd
extern const Statement kVisibleSubGroups;         // qHasSubGrp
extern const Statement kGroupOrganisations;       // qHasOrg
extern const Statement kAddGroup;                 // qAddGrp
extern const Statement kPutGroupAccess;           // qPutGrpAcc
extern const Statement kUpdateGroup;              // qUpdGrp
extern const Statement kUngroupOrganisations;     // qDelGrpLnk
extern const Statement kDeleteGroup;              // qDelGrp
extern const Statement kDeleteGroupAccess;        // qDelGrpAcc
extern const Statement kMoveOrganisation;         // qMoveToGrp
extern const Statement kMovePendingOrganisation;  // qMoveToGrp
extern const Statement kFindKpkLink;              // qFindLnkKSHORGKPK
extern const Statement kFindPendingKpkLink;       // qFindLnkKSHORGKPKEDT
extern const Statement kFindKdbLink;              // the KDB link of an organisation
extern const Statement kChosenLinks;              // the workstation's chosen links of a part
extern const Statement kClearChosenLinks;         // the workstation's chosen links
extern const Statement kPutPendingKpkLink;        // qPutKlsLnk
extern const Statement kPutKdbLink;               // qPutKlsLnk
extern const Statement kOrgCodeAndName;           // qFindRecord
extern const Statement kUsedKpkvCodes;            // qFinKPKB
extern const Statement kUsedKdbCodes;             // qFinKDB
extern const Statement kDeleteKpkLinks;           // qDelLnk of KPKV links
extern const Statement kDeleteKdbLinks;           // qDelLnk of KDB links

// The organisation edit form's checks.
extern const Statement kOwnOrganisationSite;  // qGetEDRPOU
extern const Statement kOwnOrganisationFirm;  // qGetEDRPOU
extern const Statement kOpenWithNetCode;      // qGetOrg
extern const Statement kPendingWithNetCode;   // qGetOrgEdt
extern const Statement kOpenWithLevel;        // qGetOrg
extern const Statement kPendingWithLevel;     // qGetOrgEdt
extern const Statement kSameNetCode;          // qGetSameOrg
// Distributions: the header's store, deletion and look-ups.
extern const Statement kInsertDistr;          // qInsDistr
extern const Statement kUpdateDistr;          // qUpdDistr
extern const Statement kUpdateDistrEstimate;  // the estimate link alone
extern const Statement kDeleteDistrRows;      // qDelDstrDet
extern const Statement kDeleteDistr;          // qDelKshDstr
extern const Statement kDistrByNumber;        // qGetDistr
extern const Statement kDuplicateDistr;       // TestDupNumberKSHDISTR
extern const Statement kDistrPaid;            // DistrPaid
extern const Statement kDistrRowLinks;        // each row of a distribution with its bank links
// Posting and payment of distributions.
extern const Statement kDistrRowsPosted;     // qDistrDocPrw
extern const Statement kDistrRowPosted;      // qDistrDocPrw of one row
extern const Statement kDistrRowsWithdrawn;  // qKshDistrPrw
extern const Statement kDistrYear;           // qDistrYear
extern const Statement kSavedRowSum;         // qDistrRowSum
extern const Statement kOrgSite;             // qFindKshOrgCdSte
extern const Statement kPayingObjects;       // qGetDistrCombo
extern const Statement kReceivingObjects;    // qGetDistrCombo with the account
extern const Statement kStatementRows;       // qGetDistrDet
extern const Statement kLinkedRows;          // qGetDistrDet of the linked rows
extern const Statement kStatementRowCodes;   // qGetDistrData
extern const Statement kInsertFlowLink;      // qInsDistrInFlow
extern const Statement kFlowLinkExists;      // the links of a row and kind of movement
extern const Statement kDeleteFlowLink;      // qDelDistrDetInFinFlow

// The organisation edit form's links in the workstation's list, their write-back and the dates.
extern const Statement kClearWorkstationLinks;        // the workstation's rows of KshTmpS
extern const Statement kWorkstationLinks;             // the workstation's rows of a part
extern const Statement kPutWorkstationLink;           // a row of a part
extern const Statement kDeleteWorkstationLink;        // a row of a part
extern const Statement kMarkWorkstationLinkDeleted;   // a stored link the user deleted
extern const Statement kExecutorLinksOf;              // qGetKlsLnk of executors
extern const Statement kProgrammeLinksOf;             // qGetKlsLnk of programme codes
extern const Statement kKdbLinksOf;                   // qGetKlsLnk of KDB codes
extern const Statement kUsedProgrammeCode;            // qFindRecord of a programme code
extern const Statement kUsedKdbCode;                  // qFindRecord of a KDB code
extern const Statement kDeleteExecutorLinks;          // qDelKlsLnk of executors
extern const Statement kDeletePendingProgrammeLinks;  // qDelKlsLnk of programme codes
extern const Statement kDeleteOrgKdbLinks;            // qDelKlsLnk of KDB codes
extern const Statement kPutPendingExecutorLink;       // qPutKlsLnk of executors
extern const Statement kUpdateOrgDates;               // qUpdateOrgDt
extern const Statement kSiteKvk;                      // qGetKVK
extern const Statement kExecutorLinkGrid;             // qLnkGridKVV: the form's executor links
extern const Statement kProgrammeLinkGrid;            // qLnkGridKPK
extern const Statement kKdbLinkGrid;                  // qLnkGridKDB
extern const Statement kSiteName;                     // qGetSteName: the site's code and name

// The network files: the lookups of their records, the institutions' and corrections' writes and
// the exports' reads.
extern const Statement kCounterpartyByEdrpou;   // qGetOrg over the counterparties
extern const Statement kPendingOrgByEdrpou;     // qGetOrg over the pending organisations
extern const Statement kOrgByNetCode;           // qGetOrg by net code
extern const Statement kOpenOrgByNetCode;       // qGetOrg by net code, open on a date
extern const Statement kOrgByFileKeys;          // qGetOrg by EDRPOU and the record's keys
extern const Statement kTreasuryNumber;         // qGetKSHDKUNum
extern const Statement kFileOrgKrk;             // qGetKRK
extern const Statement kInsertFileOrg;          // qInsOrg
extern const Statement kInsertFileOrgDated;     // qInsOrg with the start date
extern const Statement kUpdateFileOrg;          // qUpdOrg
extern const Statement kUpdateFileOrgDated;     // qUpdOrg with the start date
extern const Statement kUpdateCorrection;       // qUpdOrgCorr
extern const Statement kInsertCorrection;       // qInsOrgCorr
extern const Statement kCorrectionOfAccepted;   // qInsOrgCorr from the accepted row
extern const Statement kPendingOrgByNetCode;    // qGetOrg over the pending organisations
extern const Statement kInsertLinkCorrection;   // qAddOrgKVVEdt
extern const Statement kSignatories;            // qGetFIORuk
extern const Statement kFirmCard;               // qGetFrmInfo
extern const Statement kFirmCardOracle;         // qGetFrmInfo
extern const Statement kSiteNetCodes;           // qGetKSHORGKPOL
extern const Statement kSiteOrgSites;           // qGetKSHORGKPOL selecting the sites
extern const Statement kExecutorRows;           // qGetData of FMEREGA
extern const Statement kPendingProgrammeLinks;  // qGetData of the programme-code corrections
extern const Statement kPendingExecutorLinks;   // qGetData of the executor corrections
extern const Statement kHistoryOfDay;           // an organisation's accepted changes of a day

// The limit checks of distribution rows, each in the forms of the two server types.
struct ServerForms {
    Statement msSql;
    Statement oracle;
};
// The form of the server type: 1 Microsoft SQL Server, any other Oracle.
inline const Statement& ForServer(const ServerForms& forms, uint32_t serverType) {
    return serverType == 1 ? forms.msSql : forms.oracle;
}
extern const ServerForms kMonthEstimateOwn;      // qGetKshSum, the estimate's own rows
extern const ServerForms kMonthEstimateNetwork;  // qGetKshSum, with the network detail flag
extern const ServerForms kDistributedBefore;     // qGetFinDoSum
extern const Statement kDistributedHere;         // qGetFinSum
extern const Statement kKekvParent;              // qFindKEKV
// The distribution row grid.
extern const Statement kUpdateWorkingRow;  // qUpdTmpD
extern const Statement kSubCodesSum;       // qFindSum
extern const Statement kSavedParentRow;    // qFindRcdKshDet
extern const Statement kUpdateParentRow;   // qUpdTmpDTop
extern const Statement kModifiedRows;      // qSelModed
extern const Statement kMergeDistrRow;     // qMergeDstrDet
extern const Statement kWorkingTotal;      // qGetTotalSum
extern const Statement kStoreDistrTotal;   // qUpdTotalSum
extern const Statement kSubCodeOfKekv;     // a sub-code of the row's KEKV
extern const Statement kRowFlowDocument;   // the bank flow document of the row
extern const Statement kSubCodeSavedSums;  // qUpdateKSHTMPDSum
extern const Statement kSavedRowOf;        // qGetDstrDetRcd
extern const Statement kRowCell;           // qGetDstrDetCel
extern const Statement kMoveRowCell;       // qModifyDstrDetCel of a known cell
extern const Statement kInsertRowCell;     // qModifyDstrDetCel of a new cell
extern const Statement kDeleteRowCell;     // qDeleteDstrDetCel
extern const Statement kCellAnalytics;     // qSelectFinAnl
extern const Statement kInsertDistrRow;    // qInsDstrDet
extern const Statement kDistrGridRows;     // the row grid's rows with the estimate's figures
extern const Statement kEstimateCardFile;  // the estimate's card file and KDB flag
// The DBF exchange of distributions.
extern const ServerForms kVddRows;         // qGetDistr: the rows one by one
extern const ServerForms kVddRowsByKdb;    // qGetDistr: the rows summed with the smallest KDB
extern const Statement kStampDistrExport;  // qSetLstExpDt
extern const Statement kSignatureSetName;  // qGetSprSign
extern const Statement kSignatureSets;     // qListSprSign
extern const Statement kEstimateShowsKdb;  // the estimate's KDB flag

}  // namespace velta::network::sql

// The named SQL statements of Molvex: their texts are those of resources/sql/Molvex.tsv, compiled in.
#pragma once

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
extern const Statement kDeleteFlowLinks;       // qDeleteFromKshDistrInFlow
extern const Statement kDistrDetailSite;       // the detail setting of the site
extern const Statement kDistrDetailFirm;       // the detail setting of the firm
extern const Statement kDistrEstimate;         // qGetKshRcd
extern const SumStatements kEstimateSum;
extern const SumStatements kEstimateSumOracle;
extern const Statement kEstimateExists;    // qFindSm
extern const Statement kRegionByCode;      // qSelRgn
extern const Statement kRegionByRecord;    // qSelRgn
extern const Statement kTreasuryByRecord;  // qGetDKU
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
extern const Statement kHasSubGroup;       // qHasSubGrp
extern const Statement kNetworkSettings;   // qGetOrgNstFlg
extern const Statement kInsertSettings;    // qInsOrgNstRec
extern const Statement kUpdateSettings;    // the settings' flags
extern const Statement kKdbSources;        // the sources of financing of the KDB codes

}  // namespace velta::network::sql

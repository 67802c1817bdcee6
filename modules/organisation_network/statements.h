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
extern const Statement kRegionByCode;          // qSelRgn
extern const Statement kRegionByRecord;        // qSelRgn
extern const Statement kTreasuryByRecord;      // qGetDKU

}  // namespace velta::network::sql

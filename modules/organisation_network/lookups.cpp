/*
 * Answers questions about the organisation network by binding C++ variables to the named
 * parameters and result columns of SQL statements and reading the first row. FirstNumber and
 * FirstByte serve the numeric lookups, where a failed run and an empty result both read 0. Lookups
 * of a site's organisation choose a site or a firm statement by the multi-site mode. The last
 * functions also change data: the workstation's organisation list, the flow links and the estimate
 * number in the shared g_distr buffer, whose date, fund and budget must be filled beforehand.
 */
#include "lookups.h"

#include <cstdlib>
#include <cstring>

#include "named_query.h"
#include "network_files_record.h"
#include "network_grids.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int kEdrpouLength = 10;

// The first row's 32-bit value of a statement; 0 when it finds none.
int32_t FirstNumber(const sql::Statement& statement, std::initializer_list<MeroFD*> params, const char* result) {
    int32_t value = 0;
    MeroFD field = DataField(result, &value, kTypeInt32);
    NamedQuery query(statement, params, {&field});
    return query.Run() && query.Next() ? value : 0;
}

// The record a statement finds for an EDRPOU code; 0 when none.
int32_t ByEdrpou(const sql::Statement& statement, const char* edrpou) {
    char code[TextBytes(kEdrpouLength)] = {};
    // Copies at most one byte less than the zeroed buffer holds, so the text stays terminated; a
    // null code is searched for as an empty text.
    if (edrpou != nullptr) std::strncpy(code, edrpou, sizeof code - 1);
    MeroFD param = DataField("pEDRPOU", code, kTypeText, kEdrpouLength);
    return FirstNumber(statement, {&param}, "fRcd");
}

// The one-byte twin of FirstNumber: the buffer behind the field is a single byte, so the field
// type has to be the byte type.
uint8_t FirstByte(const sql::Statement& statement, std::initializer_list<MeroFD*> params, const char* result) {
    uint8_t value = 0;
    MeroFD field = DataField(result, &value, obligations::kByte);
    NamedQuery query(statement, params, {&field});
    return query.Run() && query.Next() ? value : 0;
}

// The site's organisation open from `first` to `last`: multi-site mode finds it through the site, a
// single site through the enterprise card whatever the site.
int32_t SiteCodeBetween(const sql::NetCodeStatements& forms, int32_t site, uint16_t first, uint16_t last) {
    MeroFD siteParam = DataField("pCdSte", &site, kTypeInt32);
    MeroFD begin = DataField("prmDtBeg", &first, kTypeDate);
    MeroFD end = DataField("prmDtEnd", &last, kTypeDate);
    // The firm statements have no site parameter, so the site is bound only in the first branch.
    return rt::XMultiSite() ? FirstNumber(forms.siteYear, {&siteParam, &begin, &end}, "fNetCd")
                            : FirstNumber(forms.firmYear, {&begin, &end}, "fNetCd");
}

// The site's organisation in the year (any year without one). A non-zero flag swaps the dates, so
// the organisation need be open only at some day of the year.
int32_t SiteCode(const sql::NetCodeStatements& forms, int32_t site, int16_t year, uint8_t anyDay) {
    if (year == 0) {
        MeroFD siteParam = DataField("pCdSte", &site, kTypeInt32);
        return rt::XMultiSite() ? FirstNumber(forms.site, {&siteParam}, "fNetCd")
                                : FirstNumber(forms.firm, {}, "fNetCd");
    }
    uint16_t first = rt::XDateMake(1, 1, year);
    uint16_t last = rt::XDateMake(31, 12, year);
    // With a zero flag prmDtBeg is 1 January and prmDtEnd 31 December; with the flag set they
    // arrive exchanged, which relaxes the statement's test from the whole year to an overlap with
    // it.
    if (anyDay != 0) std::swap(first, last);
    return SiteCodeBetween(forms, site, first, last);
}

}  // namespace

uint8_t NetworkSetting(const char* name) {
    static rt::Proxy<decl::dezorav::f_Crt_GetParm_> f_Crt_GetParm_;
    uint8_t value = 0;
    // The setting arrives through the pointer to value, so the preset 0 is the answer when nothing
    // is written there.
    f_Crt_GetParm_(decl::dezorav::kNetworkSettings, nullptr, name, decl::dezorav::kSettingByte, 0, &value, nullptr);
    return value;
}

std::string OwnEdrpou() {
    const bool multiSite = rt::XMultiSite();
    int32_t site = rt::XSite();
    char own[TextBytes(15)] = {};
    MeroFD siteParam = DataField("prmCdSte", &site, kTypeInt32);
    MeroFD result = DataField("prmEDRPOU", own, kTypeText, 15);
    NamedQuery query = multiSite ? NamedQuery(sql::kOwnEdrpouSite, {&siteParam}, {&result})
                                 : NamedQuery(sql::kOwnEdrpouFirm, {}, {&result});
    // The buffer starts zeroed, so a failed run or no row yields an empty text.
    if (query.Run()) query.Next();
    return rt::XStrTrim(own);
}

std::string KshGetSiteKvk(int32_t site) {
    char kvk[TextBytes(5)] = {};
    MeroFD siteParam = DataField("pCdSte", &site, kTypeInt32);
    MeroFD result = DataField("pKVK", kvk, kTypeText, 5);
    NamedQuery query(sql::kSiteKvk, {&siteParam}, {&result});
    if (query.Run()) query.Next();
    return kvk;
}

// Year 0 takes SiteCode's undated branch, which does not look at the day flag.
int32_t KshGetNetCdByCdSte(int32_t site) { return SiteCode(sql::kNetCode, site, 0, 0); }

int32_t KshGetNetCdByCdSteAndYear(int32_t site, int16_t year, uint8_t anyDay) {
    return SiteCode(sql::kNetCode, site, year, anyDay);
}

int32_t KshGetNetCdByCdSteAndYearTopLevel(int32_t site, int16_t year, uint8_t anyDay) {
    return SiteCode(sql::kTopLevelCode, site, year, anyDay);
}

// One date serves as both ends of the period, so the organisation has to be open on that very day
// and the order of the ends does not matter.
int32_t KshGetNetCdOnDate(int32_t site, uint16_t date, bool superior) {
    return SiteCodeBetween(superior ? sql::kTopLevelCode : sql::kNetCode, site, date, date);
}

int32_t KshGetOrgByEdrpou(const char* edrpou) { return ByEdrpou(sql::kOrgByEdrpou, edrpou); }

int32_t KshGetSiteByEdrpou(const char* edrpou) { return ByEdrpou(sql::kSiteByEdrpou, edrpou); }

int32_t KshGetPtnByEdrpou(const char* edrpou) { return ByEdrpou(sql::kCounterpartyByEdrpou, edrpou); }

int32_t KshGetPendingOrgByEdrpou(const char* edrpou, uint8_t* pending) {
    const int32_t found = ByEdrpou(sql::kPendingOrgByEdrpou, edrpou);
    // Set from the pending search before the fallback runs, so 0 covers both an accepted
    // organisation and none at all; the return value tells these apart.
    if (pending != nullptr) *pending = found != 0 ? 1 : 0;
    return found != 0 ? found : KshGetOrgByEdrpou(edrpou);
}

int32_t KshGetOrgByNetCd(int32_t netCode, uint16_t date) {
    MeroFD code = DataField("pNetCd", &netCode, kTypeInt32);
    MeroFD day = DataField("prmOrgDt", &date, kTypeDate);
    return date == 0 ? FirstNumber(sql::kOrgByNetCode, {&code}, "fRcd")
                     : FirstNumber(sql::kOpenOrgByNetCode, {&code, &day}, "fRcd");
}

int32_t KshGetAnyOrgByNetCd(int32_t netCode) {
    MeroFD code = DataField("pNetCd", &netCode, kTypeInt32);
    // A pending record wins over an accepted one; the fallback passes date 0 to select the
    // statement without a date test.
    const int32_t pending = FirstNumber(sql::kPendingOrgByNetCode, {&code}, "fRcd");
    return pending != 0 ? pending : KshGetOrgByNetCd(netCode, 0);
}

uint8_t KshOrgExistsByKeys(const char* edrpou) {
    char code[TextBytes(kEdrpouLength)] = {};
    if (edrpou != nullptr) std::strncpy(code, edrpou, sizeof code - 1);
    MeroFD param = DataField("pEDRPOU", code, kTypeText, kEdrpouLength);
    // Only the EDRPOU comes from the argument. The other three keys are bound to the exchange
    // record's own fields, so that record must already hold the row being checked.
    return FirstNumber(sql::kOrgByFileKeys,
                       {&param, NetworkFileField("IMPORG_KRK"), NetworkFileField("IMPORG_KVK"),
                        NetworkFileField("IMPORG_KPOL")},
                       "fRcd") != 0
               ? 1
               : 0;
}

int32_t KshGetDKUNum(int32_t* treasury) {
    char number[TextBytes(10)] = {};
    MeroFD param = DataField("KshOrgDKU1", treasury, kTypeInt32);
    MeroFD result = DataField("KshOrgDKU", number, kTypeText, 10);
    NamedQuery query(sql::kTreasuryNumber, {&param}, {&result});
    // The code is stored as text and read in base 10, so "0715" gives 715; a text that does not
    // start with a number gives 0, the same as no row.
    return query.Run() && query.Next() ? static_cast<int32_t>(std::strtol(number, nullptr, 10)) : 0;
}

uint8_t KshGetLevByNetCd(int32_t netCode) {
    MeroFD param = DataField("pNetCd", &netCode, kTypeInt32);
    return FirstByte(sql::kLevelByNetCode, {&param}, "fdLev");
}

uint8_t KshGetRMByCdSte(int32_t site) {
    MeroFD param = DataField("pCdSte", &site, kTypeInt32);
    return FirstByte(sql::kDegreeBySite, {&param}, "fdSRK");
}

// The list is the organisations the main window's grid shows; with no window open there is no grid,
// so the list only empties. The walk leaves the grid on its row.
void FillKshTmpS(uint8_t onlyClear) {
    int32_t station = static_cast<int32_t>(rt::XSystemInfo().station);
    MeroFD stationParam = DataField("sKshTmpS_Station", &station, kTypeInt32);
    // Runs on every call before any insert, so a refill does not add to this station's previous
    // list.
    NamedQuery clear(sql::kClearOrgList, {&stationParam}, {});
    clear.Run();
    TableDescr* rows = Grid(kOrganisations).dataSet;
    if (onlyClear != 0 || rows == nullptr) return;
    int32_t organisation = 0;
    MeroFD organisationParam = DataField("sKshTmpS_IDKls", &organisation, kTypeInt32);
    // Restores the grid's position on leaving the function, the early return after a failed insert
    // included.
    const rt::ScopeState kept(rows);
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) {
        // The parameter is bound to this variable by address, so each insert takes the number
        // copied here.
        organisation = g_orgRow.rcd;
        NamedQuery put(sql::kPutOrgList, {&organisationParam, &stationParam}, {});
        if (!put.Run()) return;
    }
}

uint8_t DeleteFromKshDistrInFlow(int32_t flowDocument) {
    // The parameter is bound as a 64-bit number, so the argument is widened first; binding the
    // 32-bit argument itself would read past it.
    int64_t flow = flowDocument;
    MeroFD param = DataField("FlwDstrRcd", &flow, kTypeInt64);
    NamedQuery query(sql::kDeleteFlowLinks, {&param}, {});
    query.Run();
    return 1;
}

uint8_t KshFindDistrEstimate() {
    int32_t site = rt::XSite();
    MeroFD siteParam = DataField("pCdSte", &site, kTypeInt32);
    uint8_t detail = rt::XMultiSite() ? FirstByte(sql::kDistrDetailSite, {&siteParam}, "pDetail")
                                      : FirstByte(sql::kDistrDetailFirm, {}, "pDetail");
    // A distribution without a date is searched for with year 0.
    int16_t year = static_cast<int16_t>(g_distr.dt != 0 ? XYear(g_distr.dt) : 0);
    MeroFD yearParam = DataField("prmKshYearValue", &year, kTypeInt16);
    MeroFD detailParam = DataField("pDetail", &detail, obligations::kByte);
    MeroFD fund = DataField("Distr_Fond", &g_distr.fond, obligations::kInt8);
    MeroFD budget = DataField("Distr_Bjt", &g_distr.bjt, obligations::kInt8);
    // The result goes straight into the buffer, so a failed search also replaces an earlier
    // estimate number with 0.
    g_distr.kshRcd = FirstNumber(sql::kDistrEstimate, {&yearParam, &detailParam, &fund, &budget}, "Distr_KshRcd");
    if (g_distr.kshRcd != 0) return 1;
    rt::XMessBoxStr("Внимание", "%s", 0, 0, "Смета с такими реквизитами не найдена!");
    return 0;
}

}  // namespace velta::network

/*
 * Holds the rules and the database writes for the account in the shared record buffer.
 * CheckAccount tests the fields in a fixed order and asks the database about duplicates last;
 * SaveAccount writes the same buffer, which the caller has to fill and check beforehand. The
 * organisation is passed in and not read from the buffer, because a new account receives it only
 * on saving.
 */
#include "accounts.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

// Controls of the account form the checks put the focus on.
constexpr uint32_t kControl = 0x6000000;
// These ids have to agree with those in account_forms.cpp, where the result of CheckAccount is
// handed to SetFocus.
constexpr uint32_t kNumberControl = kControl + 1;
constexpr uint32_t kTypeControl = kControl + 2;
constexpr uint32_t kKpkrControl = kControl + 14;
constexpr uint32_t kFundControl = kControl + 16;
constexpr uint32_t kSourceControl = kControl + 20;

constexpr char kTitle[] = "Внимание";
constexpr uint32_t kAccountsById = 3;

bool Blank(const char* text) {
    std::string copy = text;
    return rt::XStrTrim(copy.data())[0] == '\0';
}

// Funds 1 and 0 are kept without a source of financing.
bool FundWithoutSource(const char* fund) { return std::strcmp(fund, "1") == 0 || std::strcmp(fund, "0") == 0; }

// Gives back the control it was given, so a check can show its message and refuse in a single
// return.
uint32_t Refuse(uint32_t control, const char* text) {
    rt::XMessBoxStr(kTitle, "%s", 0, 0, text);
    return control;
}

bool HasDuplicate(int32_t organisation) {
    OrgSchRecord& account = g_orgSch;
    int32_t count = 0;
    MeroFD org = DataField("prmOrgRcd", &organisation, kTypeInt32);
    MeroFD rcd = DataField("OrgSch_Rcd", &account.rcd, kTypeInt32);
    MeroFD type = DataField("OrgSch_Type", &account.type, obligations::kInt8);
    MeroFD kpkr = DataField("OrgSch_CdKPKR", account.cdKpkr, kTypeText, 7);
    MeroFD fund = DataField("OrgSch_CdFND", account.cdFnd, kTypeText, 2);
    MeroFD source = DataField("OrgSch_IFNRcd", &account.ifnRcd, kTypeInt32);
    MeroFD result = DataField("fCount", &count, kTypeInt32);
    NamedQuery query(sql::kDuplicateAccounts, {&org, &rcd, &type, &kpkr, &fund, &source}, {&result});
    // True only when the query ran, gave a row and that row's count is above 0.
    return query.Run() && query.Next() && count > 0;
}

}  // namespace

int32_t NextAccountNumber(int32_t organisation) {
    int32_t highest = 0;
    MeroFD org = DataField("OrgEdt_Rcd", &organisation, kTypeInt32);
    MeroFD result = DataField("OrgSch_Npp", &highest, kTypeInt32);
    NamedQuery query(sql::kNextAccountNumber, {&org}, {&result});
    if (!query.Run() || !query.Next()) return 1;
    return highest + 1;
}

AccountCommands AccountCommandsFor(const char* organisationEdrpou) {
    const std::string own = OwnEdrpou();
    std::string organisation = organisationEdrpou != nullptr ? organisationEdrpou : "";
    // An empty own code matches nobody; without that test an organisation whose code is blank
    // would be taken for the own one and lose the add command.
    const bool ownOrganisation = own == rt::XStrTrim(organisation.data()) && !own.empty();
    return {!ownOrganisation, ownOrganisation};
}

uint32_t CheckAccount(int32_t organisation) {
    const OrgSchRecord& account = g_orgSch;
    if (Blank(account.sch)) return kNumberControl;
    if (account.type == 0) return Refuse(kTypeControl, "Укажите Тип счёта");
    if (Blank(account.cdKpkr)) return Refuse(kKpkrControl, "Укажите КПКР");
    if (Blank(account.cdFnd)) return Refuse(kFundControl, "Укажите Фонд");
    // With record number 0 as the source, fund "1" passes this check and fund "7" is refused.
    if (!FundWithoutSource(account.cdFnd) && account.ifnRcd == 0)
        return Refuse(kSourceControl, "Укажите Источник финансирования");
    if (!HasDuplicate(organisation)) return 0;
    // For fund 1 the list of repeated fields leaves out the source, which that fund does not
    // require.
    rt::XMessBoxStr(
        kTitle, "Дублирование набора полей:\"%s\" ", 0, 0,
        std::strcmp(account.cdFnd, "1") == 0 ? "Тип счета, КПКВ, фонд" : "Тип счета, КПКВ, Фонд, Источн.финанс");
    return kNumberControl;
}

int SaveAccount(bool isNew, int32_t organisation) {
    TableDescr* accounts = &g_kshOrgSchTable;
    // Set before the buffer is copied below, so an update writes the organisation as well as an
    // insert.
    g_orgSch.rcdOrg = organisation;
    if (isNew) return obligations::Saved(rt::XInsertRecord(accounts) != 0) ? 1 : 0;
    // The form edited a copy of the grid's row: the stored row is found by its number, then takes
    // the edited values.
    void* edited = rt::XSaveRecBuf(accounts);
    rt::XSetIndex(accounts, kAccountsById, VELTA_SOURCE_FILE, __LINE__);
    const bool found = rt::XGetKey(accounts, VELTA_SOURCE_FILE, __LINE__) != 0;
    // Put back even when no row was found, so the buffer holds the user's values on either
    // outcome. The copy belongs to this function and is freed once restored.
    rt::XRestRecBuf(accounts, edited);
    std::free(edited);
    return found && obligations::Saved(rt::XUpdate(accounts) != 0) ? 1 : 0;
}

void DeleteAccount(int32_t account) {
    MeroFD rcd = DataField("OrgSch_Rcd", &account, kTypeInt32);
    NamedQuery query(sql::kDeleteAccount, {&rcd}, {});
    query.Run();
}

}  // namespace velta::network

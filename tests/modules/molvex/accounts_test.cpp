// An organisation's accounts: running numbers, the commands of the own organisation, and the
// checks on OK, the duplicate rule with the logically deleted rows left out.
#include <cstdio>
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// Checks the functions behind an organisation's accounts: running number, save, delete, the
// commands offered and the check on OK. Accounts are stored through f_SaveAccount_ itself, so
// later calls see the rows that earlier ones wrote, and row ids count up from 1 in the order of
// saving. The results are read back from KshOrgSch or from the message boxes.
constexpr int32_t kOrganisation = 7;
// f_CheckAccount_ answers 0 for an account that passes, else this base plus the number of the
// control to go to: focus 2 gives 0x6000002.
constexpr uint32_t kControl = 0x6000000;

// The record is zeroed first, so what is not set here, such as rcd and npp, starts at 0. The
// account number is the same for all, which shows that the duplicate rule does not compare it.
network::OrgSchRecord Account(int8_t type, const char* kpkr, const char* fund, int32_t source) {
    network::OrgSchRecord account{};
    std::snprintf(account.sch, sizeof account.sch, "%s", "26001");
    account.type = type;
    std::snprintf(account.cdKpkr, sizeof account.cdKpkr, "%s", kpkr);
    std::snprintf(account.cdFnd, sizeof account.cdFnd, "%s", fund);
    account.ifnRcd = source;
    return account;
}

using AccountsTest = RoutinesTest;

TEST_F(AccountsTest, RunningNumbersCountDeletedAccounts) {
    EXPECT_EQ(Call<routines::f_NextAccountNumber_>(kOrganisation), 1);
    network::OrgSchRecord account = Account(20, "0101", "1", 1);
    account.npp = 1;
    ASSERT_EQ(Call<routines::f_SaveAccount_>(true, kOrganisation, &account), 1);
    // With true as the first argument the same record is stored again as a new row; with false
    // below, rcd names the row to change.
    account.npp = 2;
    ASSERT_EQ(Call<routines::f_SaveAccount_>(true, kOrganisation, &account), 1);
    Call<routines::f_DeleteAccount_>(int32_t{2});
    account.rcd = 1;
    account.npp = 1;
    std::snprintf(account.sch, sizeof account.sch, "%s", "26002");
    ASSERT_EQ(Call<routines::f_SaveAccount_>(false, kOrganisation, &account), 1);
    EXPECT_EQ(
        Rows("SELECT OrgSch_Rcd, OrgSch_RcdOrg, OrgSch_Npp, OrgSch_Sch, OrgSch_LogDel FROM KshOrgSch ORDER BY 1", 5),
        (std::vector<std::string>{"1|7|1|26002|0", "2|7|2|26001|1"}));
    // Numbers 1 and 2 are taken, the second by a deleted row, so the next is 3. Organisation 8 has
    // no accounts and starts at 1.
    EXPECT_EQ(Call<routines::f_NextAccountNumber_>(kOrganisation), 3);
    EXPECT_EQ(Call<routines::f_NextAccountNumber_>(int32_t{8}), 1);
}

TEST_F(AccountsTest, OnlyTheOwnOrganisationTakesItsAccountsFromTheRegister) {
    Execute(
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR) VALUES (3, 'S3', '11111111');"
        "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '22222222')");
    Host().systemInfo().site = 3;
    struct Case {
        uint32_t multiSite;
        const char* edrpou;
        bool add;
        bool pick;
    };
    // With multiSite 1 the own code is that of site 3 in Dalpin, with 0 that of CrtFrm1. The two
    // differ, so each row shows which one was compared.
    const Case cases[] = {
        {1, "11111111", false, true},
        {1, "22222222", true, false},
        {0, "22222222", false, true},
        {0, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.multiSite) + " " + c.edrpou);
        Host().systemInfo().multiSite = c.multiSite;
        const network::AccountCommands commands = Call<routines::f_AccountCommands_>(c.edrpou);
        EXPECT_EQ(commands.add, c.add);
        EXPECT_EQ(commands.pickFromRegister, c.pick);
    }
}

TEST_F(AccountsTest, ChecksOnOkAndTheDuplicateRule) {
    network::OrgSchRecord stored[] = {Account(20, "0101", "1", 1), Account(20, "0101", "2", 1),
                                      Account(21, "0102", "1", 1)};
    for (network::OrgSchRecord& account : stored) {
        account.npp = Call<routines::f_NextAccountNumber_>(kOrganisation);
        ASSERT_EQ(Call<routines::f_SaveAccount_>(true, kOrganisation, &account), 1);
    }
    Call<routines::f_DeleteAccount_>(int32_t{3});
    const std::string sameFundOne = "Внимание | Дублирование набора полей:\"Тип счета, КПКВ, фонд\" ";
    struct Case {
        const char* what;
        network::OrgSchRecord account;
        uint32_t focus;
        std::string message;
    };
    // For fund 1 the type, KPKR and fund make a duplicate, for fund 2 the source counts too:
    // source 2 passes beside the stored source 1. An empty message means no box, as for the
    // missing number.
    const Case cases[] = {
        {"no number", Account(20, "0101", "1", 2), 1, ""},
        {"no type", Account(0, "0101", "1", 2), 2, "Внимание | Укажите Тип счёта"},
        {"no KPKR", Account(20, "", "1", 2), 14, "Внимание | Укажите КПКР"},
        {"no fund", Account(20, "0101", "", 2), 16, "Внимание | Укажите Фонд"},
        {"fund 2 without a source", Account(20, "0101", "2", 0), 20, "Внимание | Укажите Источник финансирования"},
        {"fund 1 ignores the source", Account(20, "0101", "1", 2), 1, sameFundOne},
        {"fund 2 with another source", Account(20, "0101", "2", 2), 0, ""},
        {"fund 2 with the same source", Account(20, "0101", "2", 1), 1,
         "Внимание | Дублирование набора полей:\"Тип счета, КПКВ, Фонд, Источн.финанс\" "},
        {"the deleted account blocks nothing", Account(21, "0102", "1", 1), 0, ""},
        {"another KPKR", Account(20, "0102", "1", 1), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        network::OrgSchRecord account = c.account;
        if (std::string(c.what) == "no number") account.sch[0] = '\0';
        EXPECT_EQ(Call<routines::f_CheckAccount_>(kOrganisation, &account), c.focus == 0 ? 0 : kControl + c.focus);
        EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

}  // namespace
}  // namespace velta::test

// The accounts page of the organisation form with its account form: a new account numbered after
// the highest, the programme code's KVK and budget read with it, the checks that keep the form
// open, the logical delete, and the commands the own organisation is offered. The bank, programme
// code and fund chosen from their lists.
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "maltorn/list_dialog.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;
using decl::maltorn::kAnswerYes;
constexpr int kCodeChosen = 10004;
constexpr int kOpenList = 317;

class AccountFormsTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        Execute(
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '99999999');"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_Nm, SysKbk_BCd, SysKbk_KCd, SysKbk_KB) VALUES"
            " (11, '1011010', 'Освіта', 1, '750', '01');"
            "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_Nm) VALUES (550, 1, 750, 'Міністерство'),"
            " (551, 1, 750, 'Інше'), (544, 1, 1, 'Державний');"
            "INSERT INTO KshOrgSch (OrgSch_Rcd, OrgSch_RcdOrg, OrgSch_Npp, OrgSch_Sch, OrgSch_Type, OrgSch_CdKPKR,"
            " OrgSch_CdFND, OrgSch_LogDel) VALUES (50, 5, 4, '31001', 20, '1011010', '1', 1)");
    }
    // A new account of type 20 on the programme code and fund typed, then OK.
    void AddAccount(const std::string& number, const std::string& fund) {
        Script()
            .Press(kEventInsertRequest)
            .Type("number", number)
            .Expect("ok", "enabled")
            .Type("type", "20")
            .Type("kpkr", "1011010")
            .Press(kCodeChosen)
            .Type("fund", fund)
            .Press(kEventOk);
    }
    std::vector<std::string> Accounts() {
        return Rows(
            "SELECT OrgSch_RcdOrg, OrgSch_Npp, OrgSch_Sch, OrgSch_Type, OrgSch_CdKPKR, OrgSch_NmKPKR, OrgSch_CdKVK,"
            " OrgSch_NmKVK, OrgSch_CdBdg, OrgSch_NmBdg, OrgSch_CdFND, OrgSch_LogDel FROM KshOrgSch ORDER BY OrgSch_Npp",
            12);
    }
};

// The deleted account 4 blocks nothing and still counts for the numbering; a second account with
// the same type, code and fund 1 is a duplicate and stays unsaved.
TEST_F(AccountFormsTest, AccountsAreAddedCheckedAndDeletedOnTheirPage) {
    Script().Page("accounts-page");
    AddAccount("31002", "1");
    AddAccount("31003", "1");
    Script().Press(kEventEsc).Select("accounts", 2).Press(kEventDeleteRequest).Press(kEventEsc);
    Host().boxes().PushAnswer(kAnswerYes);
    Call<routines::f_AccountsPage_>(5, "12345678");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Внимание | Дублирование набора полей:\"Тип счета, КПКВ, фонд\" ",
                              "Удаление | Удалить текущую запись?",
                          }));
    EXPECT_EQ(Accounts(), (std::vector<std::string>{
                              "5|4|31001|20|1011010||||||1|1",
                              "5|5|31002|20|1011010|Освіта|750|Міністерство|01|Державний|1|1",
                          }));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

TEST_F(AccountFormsTest, AnEmptyAccountNumberIsPromptedAtItsControl) {
    Script()
        .Page("accounts-page")
        .Press(kEventInsertRequest)
        .Expect("ok", "disabled")
        .Press(kEventOk)
        .Press(kEventEsc)
        .Press(kEventEsc);
    Call<routines::f_AccountsPage_>(5, "12345678");
    EXPECT_EQ(CallsOf("MALTORN.ShowPromptSpr_"),
              std::vector<std::string>{"MALTORN.ShowPromptSpr_(null, 100663297, 530, 3)"});
    EXPECT_EQ(Accounts().size(), 1u);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// The own organisation (the enterprise card's EDRPOU) takes its accounts from the register.
TEST_F(AccountFormsTest, TheOwnOrganisationPicksItsAccountsFromTheRegister) {
    const struct {
        const char* edrpou;
        const char* add;
        const char* pick;
    } cases[] = {{"99999999", "disabled", "enabled"}, {"12345678", "enabled", "disabled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edrpou);
        Script()
            .Page("accounts-page")
            .Press(kEventMenuStates)
            .Expect("add", c.add)
            .Expect("accounts-register", c.pick)
            .Press(kEventEsc);
        Call<routines::f_AccountsPage_>(5, c.edrpou);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The bank and the programme code are picked from their look-ups, the programme code bringing its
// KVK and budget; the fund comes from the treasury's fund list. An account opened again shows its
// bank's code and name.
TEST_F(AccountFormsTest, TheBankProgrammeCodeAndFundComeFromTheirLists) {
    Execute(
        "UPDATE SysKbk SET SysKbk_Prz = 1;"
        "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_Nm, SysKbk_Prz) VALUES (12, '2011010', 'Не програма', 0);"
        "INSERT INTO Bank (Bank_Rcd, Bank_Nm, Bank_Bik) VALUES (7, 'Ощадбанк', '300465'), (8, 'Приватбанк', '305299');"
        "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_Nm) VALUES (545, 1, 2, 'Спеціальний'),"
        " (545, 1, 1, 'Загальний'), (545, 2, 1, 'Общий')");
    host::QueueListChoice("1");
    Script()
        .Page("accounts-page")
        .Press(kEventInsertRequest)
        .Type("number", "31009")
        .Type("type", "20")
        .Pick("bank", "305299")
        .ExpectText("bank-name", "Приватбанк")
        .Pick("kpkr", "1011010")
        .ExpectText("kpkr-name", "Освіта")
        .ExpectText("kvk", "750")
        .KeyIn("fund", kOpenList)
        .ExpectText("fund-name", "Загальний")
        .Press(kEventOk)
        .Select("accounts", 2)
        .Press(318)
        .ExpectText("bank", "305299")
        .ExpectText("bank-name", "Приватбанк")
        .Press(kEventEsc)
        .Press(kEventEsc);
    Call<routines::f_AccountsPage_>(5, "12345678");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(
        NotesStartingWith("MALTORN s_Diction_"),
        std::vector<std::string>{"MALTORN s_Diction_ \"Фонды казначейства(Коды средств)\": 1=Загальний 2=Спеціальний"});
    EXPECT_EQ(Rows("SELECT OrgSch_Sch, OrgSch_Bank, OrgSch_CdKPKR, OrgSch_NmKPKR, OrgSch_CdKVK, OrgSch_CdBdg,"
                   " OrgSch_CdFND, OrgSch_NmFND FROM KshOrgSch WHERE OrgSch_LogDel = 0",
                   8),
              std::vector<std::string>{"31009|8|1011010|Освіта|750|01|1|Загальний"});
    // The programme code of another kind is not offered.
    Script().Page("accounts-page").Press(kEventInsertRequest).Pick("kpkr", "2011010").Press(kEventEsc).Press(kEventEsc);
    Call<routines::f_AccountsPage_>(5, "12345678");
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
}

}  // namespace
}  // namespace velta::test

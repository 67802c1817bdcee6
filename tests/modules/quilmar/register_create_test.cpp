// Creating a budget from the register through TestQuilmarRoutines: the journal's create right, the card
// editor run over the register's structure and journal, the budget saved with its placement, and the
// budget created opened whatever row the grid stood on.
#include <string>
#include <vector>

#include "celmon/centre_combo.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "register_window_routines.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "velta/abi/forms.h"
#include "velta/abi/system.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace register_window = decl::test_quilmar_register_window;

// Structure 5 (year kind, consolidating structure 8) with the fund level and the placed level of custom
// dictionary 1005, of whose items the user is granted 12 alone; budgets 801 of structure 5 in journal 1
// and 901 of structure 8, both of 2024. The server's date is 15 May 2024.
class RegisterCreate : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Host().system().SetClock(SystemTime{2024, 5, 3, 15, 9, 0, 0, 0});
        Database().Execute(
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Cd, BdjStr_Nm, BdjStr_Grp, BdjStr_PerTypG, BdjStr_PerTypP, "
            "BdjStr_Tmpl) VALUES (5, 'S5', 'Кошторис', 1, 104, 101, 8), (8, 'S8', 'Зведений', 1, 104, 101, 0);"
            "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm, BdjSR_Place) VALUES "
            "(5, 1, 28, 'Фонд', 0), (5, 2, 1005, 'Програма', 1);"
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Фонд', 0);"
            "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own) VALUES (100005, 10, 0), (100005, 12, 10);"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM, XANL_KRT) VALUES (12, 0, 'P', 'Програма', 1005);"
            "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES (5, 12, 0, 1);"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr) VALUES "
            "(801, 5, 1, '2024-01-01', '2024-12-31', 'Б-1'), (901, 8, 1, '2024-01-01', '2024-12-31', 'З-1')");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }
    // Register over the journal and structure 5, the grid on budget 801, then the steps.
    std::string Drive(const std::string& steps, int32_t journal = 1) {
        char text[4096] = {};
        EXPECT_EQ(Call<register_window::f_DriveRegister_>(0, journal, 5, ("row 801;" + steps).c_str(), text,
                                                          uint32_t{sizeof text}),
                  1);
        return text;
    }
    std::vector<std::string> Budgets() {
        return QueryRows(Database(),
                         "SELECT Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Tmpl, Bdj_Cntr, "
                         "Bdj_CO FROM Bdj ORDER BY Bdj_Rcd",
                         9);
    }
    std::vector<std::string> Placements() {
        return QueryRows(Database(), "SELECT Bdj_Rcd, BdjSR_Rcv, BdjSR_Place, BdjPR_AnlRcd FROM BdjPlcRcv", 4);
    }
};

const std::vector<std::string> kSeededBudgets = {"801|5|1|2024-01-01|2024-12-31|Б-1|0|0|0",
                                                 "901|8|1|2024-01-01|2024-12-31|З-1|0|0|0"};

// Without the journal's create right, or over every journal (whose code no budget may take; the grid
// still asks with 60468), no card opens; a card cancelled, or one whose budget cannot be saved, writes
// nothing and opens no budget, the latter telling the user.
TEST_F(RegisterCreate, NothingIsCreatedWithoutTheRightOrTheSave) {
    struct Case {
        const char* what;
        int32_t journal;
        int command;
        const char* before;  // SQL run first, or ""
        bool accepted;       // the card answers OK, else it is closed
        size_t cards;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no create right", 1, 338, "INSERT INTO JRDeny (JRDeny_Jrn, JRDeny_Action) VALUES (1, 0)", true, 0, {}},
        {"every journal", 0xFFFE, kEventInsertRequest, "", true, 0, {}},
        {"the card cancelled", 1, 338, "", false, 1, {}},
        {"the placement cannot be written",
         1,
         338,
         "ALTER TABLE BdjPlcRcv RENAME TO BdjPlcRcvAway",
         true,
         1,
         {"Error | SQL statement RcvParamEra failed:\nno such table: BdjPlcRcv", "Ошибка | Изменения не сохранены."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.before != '\0') Database().Execute(c.before);
        Host().transcript().Clear();
        if (c.cards != 0 && c.accepted) Script().Type("number", "Б-7").Press(kEventOk);
        if (c.cards != 0 && !c.accepted) Script().Close();
        Drive("event " + std::to_string(c.command), c.journal);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(CallsOf("window.RunFormEx(\"FIN\\wSelvanCEdt").size(), c.cards);
        EXPECT_TRUE(CallsOf("window.RunFormEx(\"FIN\\wSelvanCObj").empty());
        EXPECT_EQ(BoxTexts(), c.boxes);
        Database().Execute("DELETE FROM JRDeny");
        if (std::string(c.before).starts_with("ALTER"))
            Database().Execute("ALTER TABLE BdjPlcRcvAway RENAME TO BdjPlcRcv");
        EXPECT_EQ(Budgets(), kSeededBudgets);
        EXPECT_TRUE(Placements().empty());
    }
}

// OK writes the budget of the register's structure and journal with the card's number, period (the
// year of the server's date), consolidated budget (the only covering one), control budget (801, picked
// in its chooser) and centre (picked in its combo),
// and the placement the granted item preset. The budget created opens for editing, also when the grid,
// which stood on 801, does not list it (the user sees only centre 0's budgets).
TEST_F(RegisterCreate, OkSavesTheBudgetAndOpensIt) {
    struct Case {
        const char* what;
        const char* grants;  // SQL run first, or ""
        bool listed;
    };
    const Case cases[] = {
        {"the grid lists it", "", true},
        {"the grid does not list it",
         "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES (6, 30, 0, 0, 1)",
         false},
    };
    host::AddContractCentre(int16_t{12}, "Ц-12", "Відділ освіти");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.grants != '\0') Database().Execute(c.grants);
        Host().transcript().Clear();
        Script().Type("number", "Б-7").KeyIn("control-budget", 317).Select("list", 1).Pick("centre-code", "Ц-12");
        Script().Press(kEventOk).Close();
        const std::string ids = Drive("event " + std::to_string(kEventInsertRequest) + ";ids");
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        const std::vector<std::string> budgets = Budgets();
        ASSERT_EQ(budgets.size(), 3u);
        const std::string created = budgets.back().substr(0, budgets.back().find('|'));
        EXPECT_EQ(budgets.back(), created + "|5|1|2024-01-01|2024-12-31|Б-7|901|801|12");
        EXPECT_EQ(Placements(), std::vector<std::string>{created + "|1005|1|12"});
        EXPECT_EQ(ids, "801" + (c.listed ? " " + created : "") + "\n");
        EXPECT_EQ(CallsOf("window.RunFormEx(\"FIN\\wSelvanCObj").size(), 1u);
        EXPECT_EQ(CallsOf("MALTORN.s_LockRecordAbsPrm_(Bdj, " + created).size(), 1u);
        EXPECT_TRUE(CallsOf("MALTORN.s_LockRecordAbsPrm_(Bdj, 801").empty());
        EXPECT_TRUE(BoxTexts().empty());
        Database().Execute("DELETE FROM Bdj WHERE Bdj_Rcd = " + created + "; DELETE FROM BdjPlcRcv");
    }
}

}  // namespace
}  // namespace velta::test

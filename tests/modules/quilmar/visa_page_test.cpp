// The budget card's visa page through TestQuilmarRoutines: the visa rows with their holders, marks and
// notes, setting and clearing under the chain rules, and the note of a visa.
#include <string>
#include <utility>
#include <vector>

#include "budget_stations.h"
#include "child_process.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "register_routines_exports.h"
#include "storage/schema_files.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace reg = decl::test_quilmar_register;

// Structure 5 and budget 700. The current user 1 ("ivanov") holds visa 1 (code "A") at the top and visa
// 3 (code "C") under visa 2 of role 10 "Бухгалтерія", whose members are users 1 and 2; beside visa 2
// under visa 1 are visa 4 of role 11 "Каса" without members and visa 5 of user 2 ("petrov"). The
// outline shows 1, then under it 5, 2 (with 3 under it) and 4: children by login or role name.
class VisaPageTest : public QuilmarTest {
protected:
    void SetUp() override { Seed(); }
    void Seed() {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO \"User\" (User_Rcd, User_Nm, User_FIO) VALUES (1, 'ivanov', 'Іванов І.І.'), "
            "(2, 'petrov', 'Петров П.П.');"
            "INSERT INTO UserRole (UserRole_Rcd, UserRole_Nm) VALUES (10, 'Бухгалтерія'), (11, 'Каса');"
            "INSERT INTO UserToRole (User_Rcd, UserRole_Rcd, UserRole_Firm) VALUES (1, 10, 0), (2, 10, 0);"
            "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_Own, BdjV_URcd, BdjV_URole, BdjV_Cd) VALUES "
            "(1, 5, 0, 1, 0, 'A'), (2, 5, 1, 10, 1, ''), (3, 5, 2, 1, 0, 'C'), (4, 5, 1, 11, 1, ''), "
            "(5, 5, 1, 2, 0, '');");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }
    void Mark(int32_t visa, int32_t set, const std::string& note = "") {
        Database().Execute("INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa, BdjVM_AddInfo) VALUES (700, " +
                           std::to_string(visa) + ", " + std::to_string(set) + ", '" + note + "')");
    }
    // The rows drawn while the page ran, the user's script ended by closing it.
    std::string Run(int32_t budget = 700, int32_t editable = 1) {
        Script().Close();
        char text[4096] = {};
        Call<reg::f_VisaPage_>(5, budget, editable, text, uint32_t{sizeof text});
        return text;
    }
    std::vector<std::string> Marks() {
        return QueryRows(Database(),
                         "SELECT Bdj_Rcd, BdjV_Rcd, BdjV_Visa, BdjVM_AddInfo FROM BdjVisaMarks ORDER BY BdjV_Rcd, "
                         "BdjV_Visa",
                         4);
    }
    size_t Calls(const std::string& prefix) { return CallsOf(prefix).size(); }
};

const std::string kRow1 = "A.Іванов І.І.(ivanov)";
const std::string kRow5 = "Петров П.П.(petrov)";
const std::string kRow2 = "Бухгалтерія(Бухгалтерія)";
const std::string kRow3 = "C.Іванов І.І.(ivanov)";
const std::string kRow4 = "Каса(Каса)";

// The marks show only on an editable page of a saved budget; notes always. The user's own visas take
// style 516, a role without members 2.
TEST_F(VisaPageTest, EachRowShowsItsHolderMarkAndNote) {
    Mark(1, 1, "ok");
    Mark(3, 1);
    struct Case {
        const char* what;
        int32_t budget, editable;
        std::string rows;
    };
    const Case cases[] = {
        {"editable", 700, 1, kRow1 + "|1|ok\n" + kRow5 + "|0|\n" + kRow2 + "|0|\n" + kRow3 + "|1|\n" + kRow4 + "|0|\n"},
        {"not editable", 700, 0,
         kRow1 + "|0|ok\n" + kRow5 + "|0|\n" + kRow2 + "|0|\n" + kRow3 + "|0|\n" + kRow4 + "|0|\n"},
        {"a new budget", 0, 1, kRow1 + "|0|\n" + kRow5 + "|0|\n" + kRow2 + "|0|\n" + kRow3 + "|0|\n" + kRow4 + "|0|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        EXPECT_EQ(Run(c.budget, c.editable), c.rows);
        EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_("),
                  (std::vector<std::string>{
                      "KAVUNE.s_SetRecordStyle_(0, 150994947, 516)", "KAVUNE.s_SetRecordStyle_(0, 150994947, 0)",
                      "KAVUNE.s_SetRecordStyle_(0, 150994947, 516)", "KAVUNE.s_SetRecordStyle_(0, 150994947, 516)",
                      "KAVUNE.s_SetRecordStyle_(0, 150994947, 2)"}));
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    }
}

// 32 on a row: a refusal writes nothing, and every toggle reloads the outline (drawn again).
TEST_F(VisaPageTest, SettingAndClearingFollowTheChainRules) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> marks;
        const char* line;
        std::vector<std::string> after;
        int32_t budget = 700;
    };
    const Case cases[] = {
        {"the top visa above an unset role visa with members is refused", {}, "1", {}},
        {"a visa under an unset role visa is set", {}, "1/2/1", {"700|3|1|"}},
        {"a visa under a set role visa with members is not cleared",
         {{2, 1}, {3, 1}},
         "1/2/1",
         {"700|2|1|", "700|3|1|"}},
        {"a set visa is cleared in its row", {{3, 1}}, "1/2/1", {"700|3|0|"}},
        {"a role visa above an unset user visa is set", {}, "1/2", {"700|2|1|"}},
        {"another user's visa is refused", {}, "1/1", {}},
        {"a visa of a role the user is not in is refused", {}, "1/3", {}},
        {"a new budget writes nothing", {}, "1/2/1", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database().Execute("DELETE FROM BdjVisaMarks");
        for (const auto& [visa, set] : c.marks) Mark(visa, set);
        Host().transcript().Clear();
        Script().Line(c.line).KeyIn("visas", 32);
        Run(c.budget);
        EXPECT_EQ(Marks(), c.after);
        EXPECT_EQ(Calls("KAVUNE.s_Otl_Show_("), 2u);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    }
    // A page that is not editable neither toggles nor reloads.
    Database().Execute("DELETE FROM BdjVisaMarks");
    Host().transcript().Clear();
    Script().Line("1/2/1").KeyIn("visas", 32).KeyIn("visas", 60503);
    Run(700, 0);
    EXPECT_EQ(Marks(), std::vector<std::string>{});
    EXPECT_EQ(Calls("KAVUNE.s_Otl_Show_("), 1u);
}

// The note is any visa's, mark row or not; it is stored cut at 255 characters, and a new budget stores
// none.
TEST_F(VisaPageTest, ANoteIsStoredInTheVisasMarkRow) {
    Mark(3, 1, "old");
    Script().Line("1/1").KeyIn("visas", 318).ExpectText("visa-code", "").Type("note", "перевірено").Press(kEventOk);
    Script().Line("1/2/1").KeyIn("holder", 318).ExpectText("visa-code", "C").ExpectText("note", "old");
    Script().Type("note", std::string(300, 'x')).Press(kEventOk);
    Script().Line("1").KeyIn("visas", 318).Press(kEventCancel);
    Script().Line("1/1").ExpectText("note", "перевірено");
    Run();
    EXPECT_EQ(Marks(), (std::vector<std::string>{"700|3|1|" + std::string(255, 'x'), "700|5|0|перевірено"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();

    Host().transcript().Clear();
    Script().Line("1/1").KeyIn("visas", 318);
    Run(0);
    EXPECT_EQ(Calls("window.RunForm"), 1u) << "only the page ran";
    EXPECT_EQ(Marks().size(), 2u);
}

// Another station sets role visa 2 after the page opened (here: with the note of visa 5): clearing
// visa 3 below it is refused, judged on the marks as they are at the write.
TEST_F(VisaPageTest, AVisaSetElsewhereSinceThePageOpenedCounts) {
    Mark(3, 1);
    Database().Execute(
        "CREATE TEMP TRIGGER Elsewhere AFTER INSERT ON BdjVisaMarks WHEN new.BdjV_Rcd = 5 BEGIN "
        "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa, BdjVM_AddInfo) VALUES (700, 2, 1, ''); END");
    Script().Line("1/1").KeyIn("visas", 318).Type("note", "n").Press(kEventOk);
    Script().Line("1/2/1").KeyIn("visas", 32);
    Run();
    EXPECT_EQ(Marks(), (std::vector<std::string>{"700|2|1|", "700|3|1|", "700|5|0|n"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// A write that cannot be committed keeps the page's values and says so.
TEST_F(VisaPageTest, AFailedWriteIsToldAndChangesNothing) {
    Database().Execute(
        "CREATE TEMP TRIGGER Refused BEFORE INSERT ON BdjVisaMarks BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Script().Line("1/2/1").KeyIn("visas", 32).KeyIn("visas", 318).Type("note", "n").Press(kEventOk);
    const std::string drawn = Run();
    const std::string refused = "Error | SQL statement insVisa failed:\nrefused";
    const std::string notSaved = "Ошибка | Изменения не сохранены.";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{refused, notSaved, refused, notSaved}));
    // Drawn again after each failure: visa 3 still unset, its note still empty.
    EXPECT_TRUE(drawn.ends_with(kRow3 + "|0|\n")) << drawn;
    EXPECT_EQ(Marks(), std::vector<std::string>{});
}

// Role visas with users: a set one above or an unset one below blocks, each visa judged once, so
// settings whose parents loop end the walks.
TEST_F(VisaPageTest, TheChainRulesEndOnSettingsThatLoop) {
    struct Case {
        const char* what;
        const char* visas;
        int32_t visa, allowed;
    };
    const Case cases[] = {
        {"nothing around", "1 0 1 0", 1, 1},
        {"a set role visa above", "1 0 1 1;2 1 0 0;3 2 0 0", 3, 0},
        {"a set role visa above, without users", "1 0 0 1;2 1 0 0", 2, 1},
        {"an unset role visa below", "1 0 0 0;2 1 0 0;3 2 1 0", 1, 0},
        {"a set role visa below", "1 0 0 0;2 1 1 1", 1, 1},
        {"a cycle of two above", "1 2 0 0;2 1 0 0;3 1 0 0", 3, 1},
        {"a cycle of two through the visa", "1 2 0 0;2 1 0 0", 1, 1},
        {"a visa its own parent", "1 1 0 0", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Call<reg::f_VisaChain_>(c.visas, c.visa), c.allowed);
    }
}

namespace testing = storage::testing;

// Station 2 sets visa 3 in a write it holds until told; station 1 sets it at the same moment.
int SetVisaAsStation2(host::HostConfig config, const testing::Channel& parent) {
    return budget_stations::WriteAsStation2(
        std::move(config), parent, "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa) VALUES (700, 3, 1)");
}

class VisaStations : public VisaPageTest {
protected:
    void SetUp() override {}
};

TEST_F(VisaStations, TwoStationsSettingOneVisaLeaveOneRow) {
    const host::HostConfig config = TestConfig();
    testing::ChildProcess station2(
        [config](const testing::Channel& parent) { return SetVisaAsStation2(config, parent); });
    Seed();
    station2.channel().Send(budget_stations::kSeeded);
    ASSERT_EQ(station2.channel().Receive(), budget_stations::kHolding);
    station2.channel().Send(budget_stations::kGo);
    Script().Line("1/2/1").KeyIn("visas", 32);
    Run();
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"700|3|1|"}));
}

}  // namespace
}  // namespace velta::test

// The full-budget window builds its tree from its structure's receivers through TestQuilmarRoutines:
// one level per receiver, each level's elements ordered by justified code with their group chains.
#include <algorithm>
#include <string>
#include <vector>

#include "full_bdj_routines.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"

namespace velta::test {
namespace {

namespace test_quilmar_full_bdj = decl::test_quilmar_full_bdj;

class BudgetBuildTree : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // Cash-flow articles: group 1 holds 11, 12 and group 2, which holds 13 (code 100); 14 shares 11's
        // code; 40 lies under group 41, whose group 42 the reference lacks. Responsibility centres 5, 6.
        Database().Execute(
            "INSERT INTO SprSpp (SprSp_Rcd, SprSP_Grp, SprSp_Cd, SprSp_Nm) VALUES (1, 0, '1', 'Group'), "
            "(11, 1, '11', 'Eleven'), (12, 1, '12', 'Twelve'), (2, 1, '2', 'Sub'), (13, 2, '100', 'Deep'), "
            "(14, 0, '11', 'Same code'), (20, 0, '20', 'Twenty'), (41, 42, '41', 'Lost group'), (40, 41, '40', "
            "'Lost');"
            "INSERT INTO CelmonOtv (CelmonOtv_Rcd, CelmonOtv_Par, CelmonOtv_KrCd, CelmonOtv_Nm) VALUES "
            "(5, 0, 'A', 'Top'), (6, 0, 'B', 'Desk');");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    void Receivers(int32_t structure, const std::vector<int>& kinds) {
        for (size_t i = 0; i < kinds.size(); ++i)
            Database().Execute("INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (" +
                               std::to_string(structure) + ", " + std::to_string(i + 1) + ", " +
                               std::to_string(kinds[i]) + ", 'R" + std::to_string(i) + "')");
    }
    std::pair<int32_t, std::string> Build(int32_t structure, int32_t byName = 0) {
        char text[4096] = {};
        const int32_t built =
            Call<test_quilmar_full_bdj::f_FullBdjTree_>(structure, byName, text, uint32_t{sizeof text});
        return {built, text};
    }
};

TEST_F(BudgetBuildTree, LevelsFollowTheReceiversWithElementsByJustifiedCodeAndTheirGroupChains) {
    Receivers(7, {10, 33});
    const auto [built, text] = Build(7);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(text,
              "11[1] 14[] 12[1] 20[] 13[2,1] \n"
              "5[] 6[] \n"
              "rcv 0 10 R0\n"
              "rcv 1 33 R1\n");
    EXPECT_TRUE(BoxTexts().empty());
}

size_t LevelLines(const std::string& text) {
    size_t levels = 0;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (text.compare(start, 4, "rcv ") != 0) ++levels;
    return levels;
}

TEST_F(BudgetBuildTree, AStructureWithoutATreeAnswersAsItsReceiversAllow) {
    struct Case {
        const char* what;
        std::vector<int> kinds;
        int32_t built;
        size_t levels;
    };
    const Case cases[] = {
        {"no receivers", {}, 0, 0},
        {"a kind without a reference", {10, 12}, 0, 1},
        {"an empty reference", {10, 29}, 1, 0},
        {"more receivers than the tree has levels", std::vector<int>(21, 10), 0, 0},
    };
    int32_t structure = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receivers(++structure, c.kinds);
        const auto [built, text] = Build(structure);
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(LevelLines(text), c.levels) << text;
    }
}

TEST_F(BudgetBuildTree, QuickViewWithoutATreeTellsTheUserAndRunsNoForm) {
    Receivers(9, {12});
    EXPECT_EQ(Call<test_quilmar_full_bdj::f_FullBdjQuickView_>(int32_t{9}), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Быстрый просмотр невозможен."}));
    for (const std::string& ui : Host().transcript().Texts(host::Transcript::Kind::Ui))
        EXPECT_EQ(ui.find("wSelvanCObj"), std::string::npos) << ui;
}

}  // namespace
}  // namespace velta::test

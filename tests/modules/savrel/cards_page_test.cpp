// The analytic-cards page of the legal-commitment editor: the commitment's cards as a tree with what
// its financial obligations took on them, and the page's commands as the save stores their result.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "savrel_fixture.h"
#include "velta/abi/procs/kavune.h"

namespace velta::test {
namespace {

constexpr int kEdit = 318, kNew = 60468, kDelete = 60467;
constexpr const char* kCardForm = "form FIN\\wFinAnlEdit opened";

// The tree in the order of the grid: 1 "2210", 2 "01", 3 card 31, 4 card 32 (card 33 only in the
// card file).
enum Row { kTop = 1, kGroup = 2, kCard31 = 3, kCard32 = 4 };

class CardsPageTest : public SavrelTest {
public:
    using BraskoTest::Database;
    using BraskoTest::Script;

    // Commitment 100 (lines of 5000.00 and 800.00, distributed by KEKV) of organisation 5, whose card
    // file is 3, with 100.00 on card 31 and 50.00 on card 32.
    void Arrange(const char* cardFile = "3") {
        StartRoutines();
        SeedCommitment();
        SaveSettings({{"sRubNstRdCont", 0x11, 1}});
        Database().Execute(
            "UPDATE RubRec SET RubRec_DcCd = 'Д-1', RubRec_DcSm = 5800 WHERE RubRec_Rcd = 100;"
            "UPDATE RubD2 SET RubD_Nmr = 1;"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM) VALUES (10, 0, '2210', 'Предметы'), "
            "(20, 10, '01', 'Канцелярия'), (31, 20, '031', 'Бумага'), (32, 20, '032', 'Папки'), "
            "(33, 20, '033', 'Ручки');"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
            "(35, 100, 0, 31, 100), (35, 100, 0, 32, 50)");
        Database().Execute(std::string("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, "
                                       "'Uno60_AnlCrd', '") +
                           cardFile + "')");
    }
    int Edit() { return Call<sr::f_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr); }
    // The page shown with the tree's row picked.
    // The row picked, and the menu's states asked for, as the window does before a command is used.
    host::UiScript& OnRow(int row) {
        return Script().Page("analytics-page").Select("analytics", row).Press(kEventMenuStates);
    }
    std::vector<std::string> Cards() {
        return Rows("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = 35 ORDER BY 1", 2);
    }
    size_t CardForms() {
        const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        return static_cast<size_t>(std::count(notes.begin(), notes.end(), kCardForm));
    }
};

const std::vector<std::string> kUnchanged = {"31|100.00", "32|50.00"};

TEST_F(CardsPageTest, TheCommandsOfThePageChangeTheStoredCards) {
    const std::string question = "Сообщение | Удалить аналитическую карточку 031 из разноски?";
    struct Case {
        const char* name;
        int row;
        std::function<void(host::UiScript&)> script;
        size_t cardForms;
        std::vector<std::string> cards;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"a card's sum entered in the grid",
         kCard31,
         [](host::UiScript& s) { s.Type("analytics-sum", "80"); },
         0,
         {"31|80.00", "32|50.00"},
         {}},
        {"a zero sum kept on no",
         kCard31,
         [](host::UiScript& s) { s.Answer(kEventNo).Type("analytics-sum", "0"); },
         0,
         {"31|0.00", "32|50.00"},
         {question}},
        {"a zero sum takes the card out on yes",
         kCard31,
         [](host::UiScript& s) { s.Answer(kEventOk).Type("analytics-sum", "0"); },
         0,
         {"32|50.00"},
         {question}},
        {"a card edited in the card form",
         kCard31,
         [](host::UiScript& s) { s.Press(kEdit).Type("sum", "70").Press(kEventOk); },
         1,
         {"31|70.00", "32|50.00"},
         {}},
        {"a card added in the card form",
         kCard31,
         [](host::UiScript& s) { s.Press(kNew).Type("card", "33").Type("sum", "20").Press(kEventOk); },
         1,
         {"31|100.00", "32|50.00", "33|20.00"},
         {}},
        {"a card deleted", kCard32, [](host::UiScript& s) { s.Press(kDelete); }, 0, {"31|100.00"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.script(OnRow(c.row));
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Cards(), c.cards);
        EXPECT_EQ(CardForms(), c.cardForms);
        EXPECT_EQ(BoxTexts(), c.boxes);
        TearDown();
    }
}

// A node above the cards, another grid and a commitment that may not be changed leave the cards as
// they are; the page's commands are its own while it is shown (no obligation is created from it).
TEST_F(CardsPageTest, CommandsOffACardOrOnAReadOnlyCommitmentDoNothing) {
    struct Case {
        const char* name;
        std::function<void(CardsPageTest&)> script;
        bool typed;                // the document service asks whether to save the typed sum
        bool menuRefuses = false;  // the menu's states refuse the command before the page sees it
    };
    const Case cases[] = {
        {"a node", [](CardsPageTest& t) { t.OnRow(kGroup).Press(kEdit).Press(kDelete).Type("analytics-sum", "0"); },
         true},
        {"the top", [](CardsPageTest& t) { t.OnRow(kTop).Press(kEdit); }, false},
        {"the obligations grid current",
         [](CardsPageTest& t) {
             t.OnRow(kCard31)
                 .Select("obligations", 1)
                 .Page("analytics-page")
                 .Press(kEventMenuStates)
                 .Press(kEdit)
                 .Press(kNew)
                 .Press(kDelete);
         },
         false, true},
        {"a closed commitment",
         [](CardsPageTest& t) {
             t.Database().Execute("UPDATE RubRec SET RubRec_FlgCls = 1");
             t.OnRow(kCard31).Press(kEdit).Press(kDelete).Type("analytics-sum", "0");
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.script(*this);
        if (c.typed) Script().Answer(kEventNo);
        Script().Press(kEventEsc);
        Edit();
        EXPECT_EQ(Host().windows().TakeScriptFailure(), c.menuRefuses);
        EXPECT_EQ(Cards(), kUnchanged);
        EXPECT_EQ(CardForms(), 0u);
        EXPECT_EQ(BoxTexts(),
                  c.typed ? std::vector<std::string>{"Внимание | Сохранить изменения?"} : std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(CardsPageTest, ThePageIsUsableOnlyWhenTheOrganisationKeepsCards) {
    for (auto [cardFile, state] : {std::pair{"3", "enabled"}, {"0", "disabled"}}) {
        SCOPED_TRACE(cardFile);
        Arrange(cardFile);
        Script().Expect("analytics-page", state).Press(kEventEsc);
        Edit();
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        TearDown();
    }
}

// Each row shown: "sum|paid|rest|style" as the page fills its fields when the row's style is set.
std::vector<std::string> g_shown;
const savrel::WorkingValues* g_values = nullptr;
const obligations::AnalyticsTreeRecord* g_node = nullptr;

int RecordRow(int, uint32_t, int style) {
    auto units = [](int64_t sum) { return std::to_string(sum / kMicro); };
    g_shown.push_back(units(g_node->sm) + "|" + units(g_values->rubAnlPaid) + "|" + units(g_values->rubAnlRest) + "|" +
                      std::to_string(style));
    return 1;
}

// Obligation 7 took 65.00 on card 31: its parent shows it paid; card 32, without obligations,
// is paid 0 with its whole sum as rest.
TEST_F(CardsPageTest, ARowShowsWhatTheObligationsTookAndTheRest) {
    Arrange();
    SeedObligation(7, Day(2, 3, 2026), 4, {});
    Database().Execute(
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
        "(311, 7, 0, 31, 65)");
    g_shown.clear();
    g_values = Call<sr::f_Working_>();
    g_node = State().node;
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::s_SetRecordStyle_>(RecordRow);
    OnRow(kGroup).Select("analytics", kCard31).Select("analytics", kCard32).Press(kEventEsc);
    Edit();
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(g_shown, (std::vector<std::string>{"150|65|85|514", "100|65|35|1", "50|0|50|1"}));
}

}  // namespace
}  // namespace velta::test

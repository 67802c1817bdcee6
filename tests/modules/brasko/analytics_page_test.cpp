// The analytics page of the obligation form: its commands on the tree of cards (grid 0x9000003)
// through the card form "FIN\wFinAnlEdit" and HADREL's card engine, and what the editor saves.
#include <utility>

#include "brasko_fixture.h"
#include "legal_commitments/exports.h"
#include "velta/abi/procs/caspin.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/lantem.h"

namespace velta::test {
namespace {

constexpr int kEdit = 318, kNew = 60468, kDelete = 60467, kFind = 0x6000004;
constexpr const char* kCardForm = "form FIN\\wFinAnlEdit opened";

// The tree in the order of the grid: 1 "2210", 2 "01", 3 card 31, 4 card 32 (card 33 only in the
// card file).
enum Row { kTop = 1, kGroup = 2, kCard31 = 3, kCard32 = 4 };

class AnalyticsPageTest : public BraskoTest {
public:
    void SetUp() override {
        Start();
        SeedCommitment();
        Database().Execute(
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '3');"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM) VALUES (10, 0, '2210', 'Предметы'), "
            "(20, 10, '01', 'Канцелярия'), (31, 20, '031', 'Бумага'), (32, 20, '032', 'Папки'), "
            "(33, 20, '033', 'Ручки')");
        SaveSettings({{"sRubNstRdCont", 0x11, 1}});
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
        // The legal commitment holds 100 on card 31 and 50 on card 33: the obligation may
        // distribute 150, and card 31 takes at most 100.
        for (auto [kind, document, card, sum] : {std::tuple{311, 7, 31, 60}, std::tuple{311, 7, 32, 40},
                                                 std::tuple{35, 100, 31, 100}, std::tuple{35, 100, 33, 50}}) {
            ob::g_finAnl = {static_cast<int16_t>(kind), document, 0, card, sum * kMicro};
            ASSERT_EQ(Service().Insert(&ob::g_finAnlTable), 1);
        }
    }
    // The page shown with the tree's row picked.
    host::UiScript& OnRow(int row) { return Script().Page("analytics-page").Select("analytics", row); }
    // Saves the obligation; its distribution as stored.
    std::vector<std::string> Saved() {
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(7), 1);
        return Rows("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = 311 ORDER BY 1", 2);
    }
    int Edit(int32_t obligation) { return Call<brasko::f_RubFinEdtDoc_>(obligation, 0, uint8_t{1}, nullptr); }
    size_t CardForms() {
        auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        return static_cast<size_t>(std::count(notes.begin(), notes.end(), kCardForm));
    }
};

const std::vector<std::string> kUnchanged = {"31|60.00", "32|40.00"};

struct PageCase {
    const char* name;
    int row;
    std::function<void(host::UiScript&)> script;
    size_t cardForms;
    std::vector<std::string> saved;
    std::vector<std::string> boxes;
};

TEST_F(AnalyticsPageTest, TheCommandsOfThePageChangeTheDistribution) {
    const std::string over = "Сообщение | Сумма разноски аналитики превышает сумму документа";
    const PageCase cases[] = {
        // 40 + 100 stays within 150: the edited card's own 60 is not counted again.
        {"edit a card",
         kCard31,
         [](host::UiScript& s) { s.Press(kEdit).Type("sum", "100").Press(kEventOk); },
         1,
         {"31|100.00", "32|40.00"},
         {}},
        {"edit a card above its limit",
         kCard31,
         [](host::UiScript& s) { s.Press(kEdit).Type("sum", "130").Press(kEventOk); },
         1,
         {"31|100.00", "32|40.00"},
         {}},
        {"new card",
         kCard31,
         [](host::UiScript& s) { s.Press(kNew).Type("card", "33").Type("sum", "50").Press(kEventOk); },
         1,
         {"31|60.00", "32|40.00", "33|50.00"},
         {}},
        {"new card above the amount",
         kCard31,
         [](host::UiScript& s) {
             s.Press(kNew).Type("card", "33").Type("sum", "60").Press(kEventOk).Press(kEventCancel);
         },
         1,
         kUnchanged,
         {over}},
        {"new line without a card",
         kCard31,
         [](host::UiScript& s) { s.Press(kNew).Type("sum", "10").Press(kEventOk).Press(kEventCancel); },
         1,
         kUnchanged,
         {"Сообщение | Аналитическая карточка не принята: не указана карточка"}},
        {"new line on a card of the distribution",
         kCard31,
         [](host::UiScript& s) {
             s.Press(kNew).Type("card", "31").Type("sum", "10").Press(kEventOk).Press(kEventCancel);
         },
         1,
         kUnchanged,
         {"Сообщение | Эта аналитическая карточка уже есть в разноске"}},
        {"delete a card", kCard32, [](host::UiScript& s) { s.Press(kDelete); }, 0, {"31|60.00"}, {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.script(OnRow(c.row));
        EXPECT_EQ(Saved(), c.saved);
        EXPECT_EQ(CardForms(), c.cardForms);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

TEST_F(AnalyticsPageTest, CommandsOnANodeOrOutsideTheTreeDoNothing) {
    const std::function<void()> scripts[] = {
        [&] { OnRow(kGroup).Press(kEdit).Press(kDelete); },
        [&] { OnRow(kTop).Press(kEdit); },
        // The KEKV grid is the current one: the page's commands do not reach the tree.
        [&] { OnRow(kCard31).Select("kekv", 1).Page("analytics-page").Press(kEdit).Press(kDelete); },
    };
    for (const auto& script : scripts) {
        TearDown();
        SetUp();
        script();
        EXPECT_EQ(Saved(), kUnchanged);
        EXPECT_EQ(CardForms(), 0u);
    }
}

// The row shown: its level's name and the path's title, its sum, paid sum and rest in the
// currency's decimals.
TEST_F(AnalyticsPageTest, ThePickedRowIsShownWithItsLevelAndSums) {
    Database().Execute(
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt) VALUES (500, 311, 7, 1);"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) "
        "VALUES (1, 500, 0, 31, 12.344)");
    OnRow(kCard31);
    Saved();
    auto field = [&](const char* name) { return static_cast<MeroFD*>(Host().platform().dictionaries().Find(name)); };
    const std::string name = static_cast<const char*>(field("tFinAnl_CrdNm")->storage);
    EXPECT_EQ(name, "Уровень 3" + std::string(41, ' ') + " 031 Бумага");
    std::vector<int64_t> sums;
    for (const char* sum : {"tFinAnl_Sm", "sRfoAnl_Paid", "sRfoAnl_Rest"})
        sums.push_back(*static_cast<int64_t*>(field(sum)->storage));
    EXPECT_EQ(sums, (std::vector<int64_t>{60 * kMicro, 12340000, 47660000}));
}

// A card's row is drawn plain, a node's row as a group row.
TEST_F(AnalyticsPageTest, TheRowStyleTellsCardsFromNodes) {
    OnRow(kCard31).Select("analytics", kGroup).Select("analytics", kCard32);
    Saved();
    std::vector<std::string> styles;
    for (const std::string& call : Calls())
        if (call.starts_with("KAVUNE.s_SetRecordStyle_")) styles.push_back(call);
    const std::string style = "KAVUNE.s_SetRecordStyle_(0, 150994947, ";  // grid 0x9000003
    EXPECT_EQ(styles, (std::vector<std::string>{style + "1)", style + "514)", style + "1)"}));
}

// The card search of the form moves the engine to the top; a cancelled form leaves the tree on the
// card it was opened on, so a second edit opens the same card.
TEST_F(AnalyticsPageTest, ACancelledCardFormKeepsLevelAndPosition) {
    OnRow(kCard31).Press(kEdit).Press(kFind).Press(kEventCancel).Press(kEdit).Type("sum", "70").Press(kEventOk);
    EXPECT_EQ(Saved(), (std::vector<std::string>{"31|70.00", "32|40.00"}));
    EXPECT_EQ(CardForms(), 2u);
    EXPECT_TRUE(Boxes().empty());
}

// The obligation's editor opened by name while the legal commitment's editor runs, as the
// commitment's obligations page opens it: here when the commitment's form asks for the user's
// rights at its opening, once the commitment's card tree is built.
AnalyticsPageTest* g_current = nullptr;
bool g_openObligation = false;
uint32_t OpenObligationInsideCommitment(int16_t) {
    if (std::exchange(g_openObligation, false)) {
        EXPECT_EQ(g_current->Edit(7), 1);
    }
    return 0;
}

// Inside the legal commitment's editor card 31 may take the commitment's unpaid rest on it (100
// less this obligation's 60 and obligation 8's 30) on top of the obligation's 60; without that
// editor running, the commitment's sum on the card is the limit.
TEST_F(AnalyticsPageTest, AnOpenCommitmentLimitsACardToItsRestOnTheCard) {
    struct Case {
        const char* name;
        bool inCommitment;
        const char* typed;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"inside the commitment's editor", true, "90", {"31|70.00", "32|40.00"}},
        {"without it", false, "110", {"31|100.00", "32|40.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(Host().loader().Load("Savrel"), 1);
        SeedObligation(8, Day(3, 3, 2026), 5, {{21, 40, 30 * kMicro}});
        Database().Execute(
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
            "(311, 8, 0, 31, 30)");
        OnRow(kCard31).Press(kEdit).Type("sum", c.typed).Press(kEventOk).Press(kEventOk);
        if (c.inCommitment) {
            g_current = this;
            g_openObligation = true;
            Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(OpenObligationInsideCommitment);
            Script().Press(kEventEsc);
            Call<decl::savrel::f_FinUob_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr);
            EXPECT_FALSE(g_openObligation);
        } else {
            EXPECT_EQ(Edit(7), 1);
        }
        EXPECT_EQ(Rows("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = 311 AND FinAnl_DocRcd = 7 "
                       "ORDER BY 1",
                       2),
                  c.saved);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_TRUE(Boxes().empty());
    }
}

int g_dictionaryNumber = 0;
int DictionaryNumber(const char*) { return g_dictionaryNumber; }

// The level of KEKV codes in the organisation's card file (3), read when the editor opens: of the
// KEKV dictionary (type 29) or of the settings' dictionary (GRIBAL's number + 1000).
TEST_F(AnalyticsPageTest, TheKekvLevelOfTheCardFileIsReadWhenTheEditorOpens) {
    struct Case {
        const char* name;
        int64_t kekvCode;
        int64_t kekvDictionary;
        int dictionaryNumber;
        int level;
    };
    const Case cases[] = {
        {"no KEKV settings", 0, 0, 7, 0},
        {"the KEKV dictionary", 0, 1, 7, 2},
        {"the settings' dictionary", 2210, 0, 7, 4},
        {"a dictionary GRIBAL does not know", 2210, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Database().Execute(
            "DELETE FROM PrdDocUsr; INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Type, AnlCrdR_Nmr) VALUES "
            "(3, 29, 2), (3, 1007, 4), (4, 29, 5), (4, 1007, 6)");
        SaveSettings({{"sRubNstRdCont", 0x11, 1},
                      {"sRubNstKEKVCd", 0x12, c.kekvCode},
                      {"sRubNstRdAnlS", 0x11, c.kekvDictionary}});
        g_dictionaryNumber = c.dictionaryNumber;
        Host().linker().HostModule("GRIBAL").Replace<decl::gribal::s_SprF2_GetCdN_>(DictionaryNumber);
        Saved();
        auto* level = static_cast<MeroFD*>(Host().platform().dictionaries().Find("gAnlKEKVLev"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(*static_cast<int8_t*>(level->storage), c.level);
    }
}

TEST_F(AnalyticsPageTest, SumsCopiedByTheCurrencyModuleKeepTheCurrencysDecimals) {
    struct Case {
        int64_t source;  // 6 decimals
        int answer;
        int64_t target;
    };
    for (const Case& c : {Case{12345678, 1, 12350000}, Case{-5000, 1, -10000}, Case{7, 1, 0}}) {
        int64_t source = c.source, target = -1;
        MeroFD from = DataField("from", &source, kTypeSum, 0, 6), to = DataField("to", &target, kTypeSum, 0, 6);
        EXPECT_EQ(Call<decl::dezorav::f_PutValSm_>(nullptr, &to, &from), c.answer);
        EXPECT_EQ(target, c.target) << c.source;
        EXPECT_EQ(to.shownDecimals, kOwnDecimals);  // a stored sum is not one shown
    }
    // Taken into a shown field, the sum keeps its scale and the field is shown in the currency.
    int64_t kept = 12345678, shown = 99;
    MeroFD keptField = DataField("kept", &kept, kTypeSum, 0, 6),
           shownField = DataField("shown", &shown, kTypeSum, 0, 6);
    EXPECT_EQ(Call<decl::dezorav::f_GetValSm_>(nullptr, &shownField, nullptr), 1);
    EXPECT_EQ(shown, 99);
    EXPECT_EQ(Call<decl::dezorav::f_GetValSm_>(nullptr, &keptField, &keptField), 1);
    EXPECT_EQ(kept, 12350000);
    EXPECT_EQ(int{shownField.shownDecimals}, 2);
    EXPECT_EQ(int{keptField.shownDecimals}, 2);
    int32_t notASum = 0;
    int64_t sum = 1;
    MeroFD from = DataField("from", &sum, kTypeSum, 0, 6), to = DataField("to", &notASum, kTypeInt32);
    EXPECT_EQ(Call<decl::dezorav::f_GetValSm_>(nullptr, &to, &from), 0);
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note).back(), "DEZORAV: not a sum field");
}

// The rows of the tree and of its copy "gsStartAnlDB", as a statement on the firm's database reads
// them while the form runs the script of a field.
storage::Connection* g_firm = nullptr;
std::vector<std::string> g_treeRows, g_copyRows;

std::vector<std::string> TreeRows(const char* table) {
    std::vector<std::string> rows;
    storage::Statement statement =
        g_firm->Prepare(std::string("SELECT VFAnlT_Rcd, VFAnlT_Lvl, VFAnlT_Cd FROM ") + table + " ORDER BY VFAnlT_Rcd");
    while (statement.Step())
        rows.push_back(std::to_string(statement.ColumnInt(0)) + "|" + std::to_string(statement.ColumnInt(1)) + "|" +
                       std::get<std::string>(statement.Column(2)));
    return rows;
}

int ReadTreeInForm(decl::caspin::DocCard*, decl::caspin::DocPresent, decl::caspin::DocPresent) {
    g_treeRows = TreeRows("SysVFAnlT");
    g_copyRows = TreeRows("gsStartAnlDB");
    return 1;
}

// The copy holds the tree as the form opened, for the firm's statements, and goes with the form.
TEST_F(AnalyticsPageTest, StatementsNameTheTreesCopyWhileTheFormIsOpen) {
    g_firm = &Database();
    g_treeRows.clear();
    Host().linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_RunPreTrScript_>(ReadTreeInForm);
    Script().Type("registration", "Р-7").Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 0);
    EXPECT_EQ(g_treeRows.size(), 4u);
    EXPECT_EQ(g_copyRows, g_treeRows);
    EXPECT_EQ(CountCalls("MALTORN.s_RegisterFirmSQLTable_(\"gsStartAnlDB\")"), 1u);
    EXPECT_EQ(Rows("SELECT count(*) FROM temp.sqlite_master WHERE lower(name) = 'gsstartanldb'", 1),
              std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace velta::test

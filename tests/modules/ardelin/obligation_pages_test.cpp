// The register window's pages of financial commitments and payment orders, driven through the
// window: the obligations edited in Brasko's editor by name, posted and drawn; the payment orders of
// the chosen journal opened in NORGAI's editor with their payment groups in step, and printed by
// their marks.
#include <cstring>
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "obligation_functions/exports.h"
#include "routines_exports.h"
#include "table_definition.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace brasko = decl::brasko;

constexpr int kEdit = 318;
constexpr int kLinks = 300;
constexpr int kReload = 5501;
constexpr int kObligationsGrid = 0x9000003;  // activating a row: the edit without the menu
constexpr uint32_t kPaymentMarks = 503;

std::vector<std::string> g_calls;
int32_t g_editorAnswer;
int g_postedRecord;  // PELDOR shows this obligation posted in full
uint32_t g_refused;  // LANTEM's restriction bits of the accounting object: 2 forbids editing

int PostingState(int16_t, int32_t record, int) { return record == g_postedRecord ? 2 : 0; }
uint32_t Refused(int16_t) { return g_refused; }
int EditObligation(int32_t obligation, int32_t counterparty, uint8_t right, TableDescr* rows) {
    g_calls.push_back("edit " + std::to_string(obligation) + " counterparty " + std::to_string(counterparty) +
                      " right " + std::to_string(right) + (rows != nullptr ? " in the grid" : ""));
    return g_editorAnswer;
}
uint8_t InGroup(int32_t payment) {
    g_calls.push_back("in group " + std::to_string(payment));
    return payment == 50 ? 1 : 0;
}
void UpdateGroup(int32_t payment, int32_t, int32_t phase) {
    g_calls.push_back("update group " + std::to_string(payment) + " phase " + std::to_string(phase));
}
int LoadBankDoc(int32_t payment, int mode, decl::norgai::BnkDocOpenRequest* request) {
    g_calls.push_back("open " + std::to_string(payment) + " mode " + std::to_string(mode) + " kind " +
                      std::to_string(request->docCode) + " journal " + std::to_string(request->journal));
    return 1;
}

class ArdelinPagesTest : public ArdelinTest {
protected:
    // Commitment 100 (accounting object 5) with obligations 7 (2210 = 300.00, 2240 = 200.00) and 8
    // (2210 = 100.00); payment orders of journal 3: 50 pays 7 in a payment group, 51 pays 8 directly;
    // 52 of journal 4 pays 7. The window opens on the page of the command.
    void StartOn(int page, uint8_t paymentControl = 1) {
        Start(1, "Ardelin");
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(&ServerDate);
        Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(&Refused);
        Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(&PostingState);
        Host().linker().HostModule("NORGAI").Replace<decl::norgai::f_LoadBankDoc_>(&LoadBankDoc);
        Host().linker().HostModule("Brasko").Override<brasko::f_RubFinEdtDoc_>(&EditObligation);
        Host().linker().HostModule("Brasko").Override<brasko::f_IsBnkInGrp_>(&InGroup);
        Host().linker().HostModule("Brasko").Override<brasko::f_UpdateRfoGrpEdit_>(&UpdateGroup);
        g_calls.clear();
        g_editorAnswer = 1;
        g_postedRecord = 0;
        g_refused = 0;
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 1, {{950, 40, 300 * kMicro}, {951, 41, 200 * kMicro}});
        SeedObligation(8, Day(3, 3, 2026), 2, {{952, 40, 100 * kMicro}});
        SaveSettings({{"sRubNstRdCont", 0x11, paymentControl}, {"sRub_KAgRcd", obligations::kInt32, 12}});
        Database().Execute(
            "UPDATE RubRec SET RubRec_DcCd = 'Д-17', RubRec_CdDoc = 35;"
            "UPDATE RubFKEK SET RubFKEK_KEKNpp = RubFKEK_Rcd - 949;"
            "INSERT INTO JR (JR_Rcd, JR_CdBpr, JR_CdDoc, JR_Nm) VALUES (3, 6, 1, 'Банк'), (4, 6, 1, 'Казна');"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_JrnRcd, BnkDoc_DocNmr, BnkDoc_DocDat, BnkDoc_Sm, "
            "BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt) VALUES "
            "(50, 1, 3, 'П-1', '2026-03-05', 300, 525, 0, 0), (51, 1, 3, 'П-2', '2026-03-06', 100, 311, 8, 0), "
            "(52, 1, 4, 'П-3', '2026-03-07', 50, 311, 7, 0);"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm, RfoGrp_Rcd) "
            "VALUES (7, 50, 40, 0, 300, 1);"
            "INSERT INTO Srd (Srd_CdDoc, Srd_DocRcd, Srd_Stt) VALUES (311, 8, 2), (801, 51, 1);");
        RubTaskState state{};
        state.initialised = 1;
        state.orgUnit = 5;
        state.periodFirst = Day(1, 1, 2026);
        state.periodLast = Day(31, 12, 2026);
        state.pageCommand = page;
        state.journal = 3;
        StoreState(state);
        Host().transcript().Clear();
    }
    std::vector<std::string> NotesWith(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.find(text) != std::string::npos) found.push_back(note);
        return found;
    }
    // The last state the window's menu refresh gave the item.
    std::string MenuItem(int menu, int item) {
        const std::vector<std::string> calls =
            CallsOf("KAVUNE.s_Mnu_ItemFlag_(" + std::to_string(menu) + ", " + std::to_string(item) + ", ");
        return calls.empty() ? "" : calls.back();
    }
};

TEST_F(ArdelinPagesTest, TheObligationsPageListsThePeriodsObligationsWithTheirKekvLines) {
    StartOn(378);
    Script().Close();
    RunRegister();
    EXPECT_EQ(NotesWith("sFinRstShRz="),
              (std::vector<std::string>{"list row 1: RubFin_PtnNm= RubRec_DcCd=Д-17 sFinRstShRz=1/2210=300.00 "
                                        "2/2240=200.00 ",
                                        "list row 2: RubFin_PtnNm= RubRec_DcCd=Д-17 sFinRstShRz=3/2210=100.00 "}));
}

// The legal-commitments page's analytics filter: GRIBAL's KEKV combo over its two controls, keeping
// the chosen KEKV in sFinPrmARcd1, the filter the register's reports receive.
decl::kavune::f_cmbAddUsrCombo_::Signature* g_attach = nullptr;
std::vector<decl::gribal::KekvComboBlock> g_kekvFilters;  // the blocks attached to 0x6000003
int AttachRecording(uint32_t code, uint32_t name, decl::kavune::ComboProc proc, const void* block, int size) {
    if (code == 0x6000003 && name == 0x6000004 && size == sizeof(decl::gribal::KekvComboBlock))
        g_kekvFilters.push_back(*static_cast<const decl::gribal::KekvComboBlock*>(block));
    return g_attach(code, name, proc, block, size);
}

TEST_F(ArdelinPagesTest, TheCommitmentsPageKeepsItsKekvFilterInTheReportsField) {
    StartOn(377);
    g_attach = reinterpret_cast<decl::kavune::f_cmbAddUsrCombo_::Signature*>(
        Host().linker().Find("KAVUNE", "f_cmbAddUsrCombo_"));
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::f_cmbAddUsrCombo_>(&AttachRecording);
    g_kekvFilters.clear();
    Script().Close();
    RunRegister();
    FdHead* filter = Host().platform().dictionaries().Find("sFinPrmARcd1");
    ASSERT_TRUE(filter != nullptr && filter->kind == kFdData);
    ASSERT_EQ(g_kekvFilters.size(), 1u);
    EXPECT_EQ(g_kekvFilters[0].mode, 0u);
    EXPECT_NE(g_kekvFilters[0].modeCell, nullptr);
    EXPECT_EQ(g_kekvFilters[0].record, static_cast<MeroFD*>(filter)->storage);
}

// An edit whose postings changed posts the obligation unless the ledger shows it posted in full; the
// grid is read anew as a whole and the edited row stays current.
TEST_F(ArdelinPagesTest, AnEditByNamePostsUnlessTheLedgerShowsItPostedAndKeepsTheRowCurrent) {
    const struct {
        int32_t answer;
        int posted;
        bool posts;
    } cases[] = {{2, 0, true}, {2, 8, false}, {1, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer) + " posted " + std::to_string(c.posted));
        TearDown();
        StartOn(378);
        g_editorAnswer = c.answer;
        g_postedRecord = c.posted;
        g_refused = 2;  // no edit right, so the edit menu is not offered: the row is opened from the grid
        Script().Select("obligations", 2).Press(kObligationsGrid).Press(kLinks).Close();
        RunRegister();
        EXPECT_EQ(g_calls, std::vector<std::string>{"edit 8 counterparty 12 right 0 in the grid"});
        EXPECT_EQ(CountCalls("PELDOR.f_Entry_LoadDocTail_(1, tail 311/8, undo[Состояние документа])"),
                  c.posts ? 1U : 0U);
        EXPECT_EQ(NotesWith("list row 2:").size(), 2U);
        EXPECT_EQ(NotesWith("links of document").back(), "links of document 311 8: 51");
    }
}

// After an edit the focus passes through the grid back to the control that had it.
TEST_F(ArdelinPagesTest, AnEditGivesTheFocusBackThroughTheGrid) {
    StartOn(378);
    Script().Select("obligations", 1).Focus("obligation-kekv").Press(kObligationsGrid).Close();
    RunRegister();
    EXPECT_EQ(g_calls, std::vector<std::string>{"edit 7 counterparty 12 right 1 in the grid"});
    EXPECT_EQ(CallsOf("window.SetFocus("),
              (std::vector<std::string>{"window.SetFocus(0x9000003)", "window.SetFocus(0x6000005)"}));
}

TEST_F(ArdelinPagesTest, RowsAreDrawnByTheRestThePaymentControlFollowsAndMarkedWhenPosted) {
    const struct {
        uint8_t control;
        int row;
        std::vector<std::string> styles;
    } cases[] = {
        // 7 is paid in full by payment order 50 but has no analytics; 8 is posted and unpaid.
        {1, 1, {"KAVUNE.s_SetRecordStyle_(0, 150994947, 514)"}},
        {1, 2, {"KAVUNE.s_SetRecordStyle_(0, 150994947, 1)", "KAVUNE.s_SetRecordStyle_(0, 150994947, 516)"}},
        {2, 1, {"KAVUNE.s_SetRecordStyle_(0, 150994947, 1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.control) + " row " + std::to_string(c.row));
        TearDown();
        StartOn(378, c.control);
        Database().Execute("UPDATE RfoGrp SET RfoGrp_Sm = 500");
        Script().Select("obligations", c.row).Press(kEventRowStyle).Close();
        RunRegister();
        EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_("), c.styles);
    }
}

// Without the right to edit, item 318 is still offered under the control by analytic cards (2) for
// an obligation whose analytics nothing paid.
TEST_F(ArdelinPagesTest, EditIsOfferedByTheRightOrUnpaidAnalyticsUnderTheControlByCards) {
    const struct {
        uint8_t control;
        uint32_t refused;
        bool paidAnalytics;
        const char* item;
    } cases[] = {
        {1, 0, false, "KAVUNE.s_Mnu_ItemFlag_(203, 318, 3, 0)"},
        {1, 2, false, "KAVUNE.s_Mnu_ItemFlag_(203, 318, 3, 1)"},
        {2, 2, false, "KAVUNE.s_Mnu_ItemFlag_(203, 318, 3, 0)"},
        {2, 2, true, "KAVUNE.s_Mnu_ItemFlag_(203, 318, 3, 1)"},
        {3, 2, false, "KAVUNE.s_Mnu_ItemFlag_(203, 318, 3, 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.control) + " refused " + std::to_string(c.refused) +
                     (c.paidAnalytics ? " paid analytics" : ""));
        TearDown();
        StartOn(378, c.control);
        g_refused = c.refused;
        if (c.paidAnalytics) Database().Execute("UPDATE RfoGrp SET RfoGrp_AnlRcd = 9");
        Script().Select("obligations", 1).Press(kEventMenuStates).Close();
        RunRegister();
        EXPECT_EQ(MenuItem(203, 318), c.item);
        EXPECT_EQ(MenuItem(203, 281), "KAVUNE.s_Mnu_ItemFlag_(203, 281, 3, 0)");
        EXPECT_EQ(MenuItem(203, 275), "KAVUNE.s_Mnu_ItemFlag_(203, 275, 3, 1)");
    }
}

// A payment order of a payment group has the group brought in step before the editor opens it.
TEST_F(ArdelinPagesTest, OpeningAPaymentOrderUpdatesItsPaymentGroupFirst) {
    const struct {
        int row;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"in group 50", "update group 50 phase 0", "open 50 mode 1 kind 1 journal 3"}},
        {2, {"in group 51", "open 51 mode 1 kind 1 journal 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TearDown();
        StartOn(379);
        Script().Select("payments", c.row).Press(kEventMenuStates).Press(kEdit).Close();
        RunRegister();
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST_F(ArdelinPagesTest, TheNextReloadReadsTheJournalChosenInTheCombo) {
    StartOn(379);
    Script().Pick("journal", "Казна").Press(kReload).Close();
    RunRegister();
    const std::vector<std::string> rows = NotesWith("BnkDoc_DocNmr=");
    ASSERT_GE(rows.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{"list row 1: BnkDoc_DocNmr=П-1", "list row 2: BnkDoc_DocNmr=П-2",
                                        "list row 1: BnkDoc_DocNmr=П-3"}));
    EXPECT_EQ(rows.back(), "list row 1: BnkDoc_DocNmr=П-3");
    EXPECT_EQ(int{StoredState().journal}, 4);
}

// The marks of the grid become marks of the payment orders' numbers for the report; the row current
// at the print is current again after it.
TEST_F(ArdelinPagesTest, PrintingConvertsTheMarksToPaymentOrdersAndRestoresTheRow) {
    const struct {
        bool marked;
        uint16_t flags;
        std::vector<int> numbered;
    } cases[] = {{true, 4 | 16, {50, 51}}, {false, 16, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        TearDown();
        StartOn(379);
        Host().moduleState().reportCargo()[65] = 1 | 4 | 8;
        if (c.marked) Script().Mark("payments", 1).Mark("payments", 2);
        Script()
            .Select("payments", 2)
            .Press(1949)
            .Select("payments", 1)
            .Press(1950)
            .Press(kEventMenuStates)
            .Press(kEdit)
            .Close();
        RunRegister();
        uint16_t flags = 0;
        std::memcpy(&flags, Host().moduleState().reportCargo().data() + 65, sizeof flags);
        EXPECT_EQ(flags, c.flags);
        std::vector<int> numbered;
        for (int payment : {50, 51, 52})
            if (Call<decl::quentar::s_IsRecordMarked_>(kPaymentMarks, int32_t{payment}) != 0)
                numbered.push_back(payment);
        EXPECT_EQ(numbered, c.numbered);
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls.back(), "open 51 mode 1 kind 1 journal 3");
    }
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

namespace test_ardelin_routines = decl::test_ardelin_routines;

int g_selectionAnswer;
std::vector<std::string> g_selections;
int SelectRegister(uint8_t*, int16_t* orgUnit, uint16_t* first, uint16_t* last, int32_t* number) {
    g_selections.push_back(std::to_string(*orgUnit) + " " + std::to_string(*first) + " " + std::to_string(*last) + " " +
                           std::to_string(*number));
    *first = 100;
    *last = 200;
    *number = 9;
    return g_selectionAnswer;
}

class ObligationsPrintTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
};

// The register report asks its selection from empty dates and number; a cancelled selection ends the
// print with 1 and leaves the cargo alone; with byte 67 at 4 nothing is asked.
TEST_F(ObligationsPrintTest, TheRegisterReportsSelectionStartsEmptyAndACancelEndsThePrint) {
    const struct {
        uint8_t byte67;
        int answer;
        int expected;
        std::vector<std::string> selections;
        int32_t object;  // cargo offset 327
        uint16_t last;   // cargo offset 333
    } cases[] = {
        {0, 0, 1, {"5 0 0 0"}, 0, 0},
        {0, 1, 0, {"5 0 0 0"}, 5, 200},
        {4, 1, 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.byte67) + " answer " + std::to_string(c.answer));
        TearDown();
        Start(1, "TestArdelinRoutines");
        Host().linker().HostModule("Keltrin").Override<decl::keltrin::f_RfoSelectInfo_>(&SelectRegister);
        g_selectionAnswer = c.answer;
        g_selections.clear();
        auto& cargo = Host().moduleState().reportCargo();
        cargo.fill(0);
        cargo[67] = c.byte67;
        EXPECT_EQ(Call<test_ardelin_routines::f_ObligationsPageEvent_>(int32_t{1947}, intptr_t{1330}, int16_t{5}),
                  c.expected);
        EXPECT_EQ(g_selections, c.selections);
        int32_t object = 0;
        uint16_t last = 0;
        std::memcpy(&object, cargo.data() + 327, sizeof object);
        std::memcpy(&last, cargo.data() + 333, sizeof last);
        EXPECT_EQ(object, c.object);
        EXPECT_EQ(last, c.last);
    }
}

}  // namespace
}  // namespace velta::test

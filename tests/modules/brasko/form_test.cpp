// The obligation form run headless: what it loads and proposes when it opens, the publication ban
// and masking, editing a posted obligation, the account check, and what it gives back on closing.
#include <algorithm>
#include <functional>

#include "brasko_fixture.h"
#include "peldor/postings.h"
#include "platform/objects.h"
#include "velta/abi/procs/caspin.h"

namespace velta::test {
namespace {

// The script sends these numbers to the open form as events. kEditPosted raises the question about
// editing posted documents in an editable run and does nothing visible in a view.
constexpr int kEditPosted = 14;
// One press of kHeaderLock enables the date of a closed obligation; kActivated and kEdited are the
// two events after which the form must have the header locked again.
constexpr int kHeaderLock = 343, kActivated = 60105, kEdited = 60482;
// LineDialogs compares whole notes with this text, so it has to match the note character for
// character.
constexpr const char* kLineDialog = "form FIN\\wRubFKEKVEdt opened";

// The marks of set 3805 on the server, read by the script hook while the form is open.
storage::Connection* g_server = nullptr;
// Holds the marks of the last hook call only, as "station|record": each call clears it before
// reading.
std::vector<std::string> g_marksSeen;

// Stands in for CASPIN's script procedure, so it has that signature and, being a plain function
// without captures, reaches the database and its result through the globals. g_server must be set
// before the form opens. Returning 1 lets the form carry on.
int ReadMarksInForm(decl::caspin::DocCard*, decl::caspin::DocPresent, decl::caspin::DocPresent) {
    g_marksSeen.clear();
    storage::Statement rows =
        g_server->Prepare("SELECT Mark_Station, Mark_Rcd FROM SrvMarks WHERE Mark_Set = 3805 ORDER BY Mark_Station");
    while (rows.Step())
        g_marksSeen.push_back(std::to_string(rows.ColumnInt(0)) + "|" + std::to_string(rows.ColumnInt(1)));
    return 1;
}

class FormTest : public BraskoTest {
protected:
    // Each test starts from commitment 100 and obligation 7, which has register number 4, the date
    // 2 March 2026 and one line, 20, of 100.00 on KEKV record 40. Start comes first because the
    // seeding writes to the database it brings up.
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    }
    // Opens the editor for a new obligation under commitment 100. The result is 1 after a save and
    // 0 after leaving by Esc. The number of the new record is dropped here, so tests find the
    // record as the one that is not 7.
    int Insert() {
        int32_t rcd = 0;
        return Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, &rcd, nullptr);
    }
    // Runs the whole form on obligation 7 and returns once it has closed, so the script has to be
    // queued beforehand. Mode 1 allows editing and 0 only shows; the result is 1 after a save and
    // 0 when the form closed without one.
    int Edit(uint8_t mode) { return Call<brasko::f_RubFinEdtDoc_>(7, 0, mode, nullptr); }
    size_t LineDialogs() {
        auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        return static_cast<size_t>(std::count(notes.begin(), notes.end(), kLineDialog));
    }
    // The position of the first transcript entry that starts with the text; npos when none does.
    size_t Position(const std::string& start) {
        const auto& entries = Host().transcript().Entries();
        // rfind with position 0 can match only at the very start of the entry, which makes this a
        // prefix test that does not search the rest of the text.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.rfind(start, 0) == 0) return i;
        return std::string::npos;
    }
};

TEST_F(FormTest, OpeningAnObligationLoadsTheCommitmentsAnalyticsFirst) {
    // The caption is built from this name and from the commitment's day, 1 March, not from the
    // obligation's own 2 March.
    Database().Execute("UPDATE SOu SET Ou_Nm = 'Школа 5' WHERE Ou_Rcd = 5");
    Script().Press(kEventEsc);
    EXPECT_EQ(Edit(1), 0);
    EXPECT_EQ(CountCalls("window.SetCaption(\"Финансовое обязательство по счету: Школа 5 Дата: 01.03.2026\")"), 1u);
    // In both calls the first number is the document kind and the second the record: 35 with
    // commitment 100, 311 with obligation 7.
    const size_t commitment = Position("NORGAI.f_LoadFinAnl_(35, 100, 0)");
    const size_t obligation = Position("NORGAI.f_LoadFinAnl_(311, 7, 0)");
    ASSERT_NE(commitment, std::string::npos);
    // npos is the largest size_t, so without this check a load of the obligation that never
    // happened would still satisfy the comparison below.
    ASSERT_NE(obligation, std::string::npos);
    EXPECT_LT(commitment, obligation);
}

// The legal commitment's lines in tmKEKV: 900 with a rest of 300, 901 fully paid, 902 erased.
class PrefillTest : public FormTest {
protected:
    // The table is opened before the lines go in and stays open while the form runs, until
    // TearDown closes it. Each line has a sum of 500 and differs in its rest, so a proposal of
    // 300.00 can only have come from the rest.
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_EQ(Service().Open(&commitmentLines_, 2), 1);
        struct Line {
            int32_t rcd, kekv;
            int16_t number;
            int64_t rest;
            int8_t erased;
        };
        // Only 900 qualifies for the proposal: 901 has nothing left to pay, and 902 is erased
        // although 50 of it is still open.
        for (const Line& l : {Line{900, 40, 1, 300, 0}, Line{901, 41, 2, 0, 0}, Line{902, 42, 3, 50, 1}}) {
            // Insert is given the table alone and takes the values from this shared record, so it
            // is zeroed each time to keep fields of the previous line out of the next.
            ob::g_commitmentKekv = {};
            ob::g_commitmentKekv.rcd = l.rcd;
            ob::g_commitmentKekv.kekRcd = l.kekv;
            ob::g_commitmentKekv.kekvNpp = l.number;
            ob::g_commitmentKekv.sm = 500 * kMicro;
            ob::g_commitmentKekv.rest = l.rest * kMicro;
            ob::g_commitmentKekv.eraseFlg = l.erased;
            ASSERT_EQ(Service().Insert(&commitmentLines_), 1);
        }
    }
    // The table is closed while the fixture's service is still up, hence ahead of the base
    // TearDown.
    void TearDown() override {
        Service().Close(&commitmentLines_);
        FormTest::TearDown();
    }
    TableDescr commitmentLines_ = ob::CommitmentKekvTable("tmKEKV_FIN");
};

TEST_F(PrefillTest, ANewObligationTakesEachUnpaidLineOfTheCommitmentOnlyWithTheSetting) {
    struct Case {
        const char* name;
        bool setting;
        bool newObligation;
        std::vector<std::string> lines;  // of the obligation saved
    };
    const Case cases[] = {
        {"new, with the setting", true, true, {"40|900|1|300.00"}},
        // Not prefilled; the save links its line to the commitment's line of its KEKV.
        {"existing, with the setting", true, false, {"40|900|0|100.00"}},
        {"new, without the setting", false, true, {"40|900|1|250.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh environment, since a setting saved by one case would otherwise
        // still hold in "new, without the setting". Both calls are virtual, so the commitment's
        // lines are closed and filled again too, and the framework's own SetUp and TearDown stay
        // paired.
        TearDown();
        SetUp();
        if (c.setting) SaveSettings({{"sRubNstInsFnSh", 0x11, 1}});
        Script().Type("registration", "ДР-1");
        // Without a proposal the new obligation gets its line by hand.
        if (!c.setting) Script().Press(kEventInsertRequest).Type("line", "2210").Type("sum", "250.50").Press(kEventOk);
        Script().Press(kEventOk);
        EXPECT_EQ(c.newObligation ? Insert() : Edit(1), 1);
        // Insert does not pass on the new record number, but obligation 7 is the only other one,
        // so excluding it leaves the new obligation's lines.
        const std::string obligation = c.newObligation ? "<> 7" : "= 7";
        EXPECT_EQ(Rows("SELECT RubFKEK_KEKRcd, RubFKEK_RKRcd, RubFKEK_KEKNpp, RubFKEK_Sm FROM RubFKEK "
                       "WHERE RubFKEK_FinRcd " +
                           obligation + " ORDER BY RubFKEK_Rcd",
                       4),
                  c.lines);
        // An expectation that fails inside the running form is kept by the window host and has to
        // be asked for afterwards.
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

TEST_F(FormTest, TheAnalyticsPageIsOfferedOnlyWhereTheOrganisationKeepsCards) {
    struct Case {
        const char* cardFile;  // Uno60_AnlCrd of the organisation, none when null
        const char* state;
    };
    // The order matters: nothing is reset between the cases, so the one without a card file must
    // run before the parameter row is inserted.
    for (const Case& c : {Case{nullptr, "disabled"}, Case{"3", "enabled"}}) {
        SCOPED_TRACE(c.state);
        if (c.cardFile != nullptr)
            Database().Execute("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '" +
                               std::string(c.cardFile) + "')");
        Script().Expect("analytics-page", c.state).Press(kEventEsc);
        EXPECT_EQ(Edit(1), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

TEST_F(FormTest, TheRunLeavesNoLinesInTheWorkingBreakdown) {
    // Another reader keeps the working table while the run ends.
    ASSERT_EQ(Service().Open(&ob::g_tRubFkekTable, 2), 1);
    Script().Press(kEventEsc);
    EXPECT_EQ(Edit(1), 0);
    EXPECT_EQ(Service().Count(&ob::g_tRubFkekTable, 0), 0);
    Service().Close(&ob::g_tRubFkekTable);
}

TEST_F(FormTest, ThePublicationBanIsOfferedByTheKvkCodeAndExcludesMasking) {
    // The form finds the code in two steps: organisation 5 has account record 3 in X60_BSCd, and
    // row 3 of vwCrtSch gives its KVK. Each case changes that row's code.
    Database().Execute(
        "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_BSCd', '3');"
        "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKVK) VALUES (3, 0, '632')");
    struct Case {
        const char* name;
        const char* kvk;
        bool showAll;
        std::function<void(host::UiScript&)> script;
        const char* stored;  // RubFin_ZprPbk|RubFin_MskPrsD
    };
    // Each case starts from ban 0 and masking 1. Setting the ban gives 1|0, and setting the
    // masking after it gives 0|1 again. Clearing the masking gives 0|0: switching one off does not
    // switch the other on.
    const Case cases[] = {
        {"KVK 632 offers the ban", "632", false, [](host::UiScript& s) { s.Expect("ban", "enabled"); }, "0|1"},
        {"KVK 633 does not", "633", false, [](host::UiScript& s) { s.Expect("ban", "disabled"); }, "0|1"},
        {"the setting lifts the limit", "633", true, [](host::UiScript& s) { s.Expect("ban", "enabled"); }, "0|1"},
        {"the ban clears the masking", "632", false, [](host::UiScript& s) { s.Type("ban", "1"); }, "1|0"},
        {"the masking clears the ban", "632", false, [](host::UiScript& s) { s.Type("ban", "1").Type("masking", "1"); },
         "0|1"},
        {"clearing the masking leaves the ban", "632", false, [](host::UiScript& s) { s.Type("masking", "0"); }, "0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the pair goes back to 0|1 each time. PrdDocUsr is
        // emptied before SaveSettings runs, so the setting of the third case does not reach the
        // later ones.
        Database().Execute("UPDATE vwCrtSch SET CrtSch_CdKVK = '" + std::string(c.kvk) +
                           "'; UPDATE RubFin SET RubFin_ZprPbk = 0, RubFin_MskPrsD = 1; DELETE FROM PrdDocUsr");
        if (c.showAll) SaveSettings({{"sRubNstShowNO", 0x11, 1}});
        c.script(Script());
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(1), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Rows("SELECT RubFin_ZprPbk, RubFin_MskPrsD FROM RubFin WHERE RubFin_Rcd = 7", 2),
                  std::vector<std::string>{c.stored});
    }
}

TEST_F(FormTest, EditingAPostedObligationIsAllowedOnlyInAnEditableRun) {
    const std::string question = "Внимание | Включить режим редактирования на проведенных и закрытых документах?";
    struct Case {
        const char* name;
        uint8_t mode;
        int answer;  // 0: no question expected
        size_t lineDialogs;
        std::vector<std::string> boxes;
    };
    // Yes switches editing on, so the insert request opens one line dialog. After No the same
    // request opens none. In a view the question itself does not come up, which is why no answer
    // is queued there.
    const Case cases[] = {
        {"edit, yes", 1, kEventOk, 1, {question}},
        {"edit, no", 1, kEventNo, 0, {question}},
        {"view", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line dialogs and the boxes are compared per case, so what the previous run left in
        // the transcript has to go first.
        Host().transcript().Clear();
        Database().Execute("UPDATE RubFin SET RubFin_Stt = 1");
        if (c.answer != 0) Script().Answer(c.answer);
        Script().Press(kEditPosted).Press(kEventInsertRequest);
        // Cancel is meant for the line dialog. Queued without one, it would go to the obligation
        // form instead.
        if (c.lineDialogs != 0) Script().Press(kEventCancel);
        Script().Press(kEventEsc);
        EXPECT_EQ(Edit(c.mode), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(LineDialogs(), c.lineDialogs);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

TEST_F(FormTest, AnAccountOtherThanTheBaseDocumentsIsOnlyWarnedAbout) {
    const std::string warning = "Внимание! | Расчетный счет контрагента\r\nне соответствует р/с в документе-основания!";
    SaveSettings({{"sRubNstPtnSch", 0x11, 1}});
    // The base document, 12, names account 55. Counterparty 8 has two accounts, 66 at bank 3 and
    // 55 at bank 4, so one choice differs from the base document and the other agrees with it.
    Database().Execute(
        "UPDATE RubRec SET RubRec_DcTpNum = 1, RubRec_DcRcd = 12; UPDATE RubFin SET RubFin_PtnRcd = 8;"
        "INSERT INTO SklNk (SklNk_Rcd, SklNk_KAgSch) VALUES (12, '55');"
        "INSERT INTO ptnschk (ptn_rcd, PtnSch_Rcd, PtnSch_Nsc, PtnSch_Bnk) VALUES (8, 66, 'UA66', 3), (8, 55, 'UA55', "
        "4)");
    struct Case {
        const char* account;
        std::vector<std::string> boxes;  // at the field, then at the save
        const char* stored;              // RubFin_ShtRcd|RubFin_BnkRcd
    };
    // Account 66 is warned about twice and still stored, together with its bank 3: the check does
    // not stop the save. Account 55 matches the base document, so no box appears and 55|4 is
    // stored.
    const Case cases[] = {{"66", {warning, warning}, "66|3"}, {"55", {}, "55|4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        Host().transcript().Clear();
        Script().Type("account", c.account).Press(kEventOk);
        EXPECT_EQ(Edit(1), 1);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Rows("SELECT RubFin_ShtRcd, RubFin_BnkRcd FROM RubFin WHERE RubFin_Rcd = 7", 2),
                  std::vector<std::string>{c.stored});
    }
}

TEST_F(FormTest, ACounterpartyPickedOrAFieldClearedChangesTheObligationsParty) {
    Database().Execute(
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_CdOKPO, Ptn_RepNm) VALUES (8, 1, 'П-8', '11111111', "
        "'Первый'), (9, 1, 'П-9', '22222222', 'Второй');"
        "INSERT INTO SprF (SprF_Spr, SprF_Rcd, SprF_Txt) VALUES (1, 5, 'Оплата')");
    struct Case {
        const char* name;
        std::function<void(host::UiScript&)> script;
        const char* stored;  // RubFin_PtnRcd|RubFin_ShtRcd|RubFin_PtnCd|RubFin_Nazn
    };
    // Event 32 clears the field typed into just before it. Clearing the counterparty takes its
    // account and code along and leaves purpose 5. A new counterparty drops the account too,
    // because an account belongs to one party. The registration field has no clearing, so the last
    // case keeps all four values.
    const Case cases[] = {
        {"another counterparty", [](host::UiScript& s) { s.Type("counterparty", "9"); }, "9|0|П-9|5"},
        {"another counterparty picked from the combo", [](host::UiScript& s) { s.Pick("counterparty", "9"); },
         "9|0|П-9|5"},
        {"the account cleared", [](host::UiScript& s) { s.Type("account", "66").Press(32); }, "8|0|П-8|5"},
        {"the purpose cleared", [](host::UiScript& s) { s.Type("purpose", "").Press(32); }, "8|0|П-8|0"},
        {"the counterparty cleared",
         [](host::UiScript& s) { s.Type("account", "66").Type("counterparty", "8").Press(32); }, "0|0||5"},
        {"a field without clearing", [](host::UiScript& s) { s.Type("registration", "Р-8").Press(32); }, "8|0|П-8|5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RubFin_PtnCd is not reset because the save writes it from the counterparty: it is left
        // empty by "the counterparty cleared", and the next case still expects "П-8".
        Database().Execute("UPDATE RubFin SET RubFin_PtnRcd = 8, RubFin_ShtRcd = 0, RubFin_Nazn = 5");
        c.script(Script());
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(1), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(
            Rows("SELECT RubFin_PtnRcd, RubFin_ShtRcd, RubFin_PtnCd, RubFin_Nazn FROM RubFin WHERE RubFin_Rcd = 7", 4),
            std::vector<std::string>{c.stored});
    }
}

TEST_F(FormTest, TheBaseDocumentSetsTheFirstLinesSumAndTheRegistrationDate) {
    // RubFin_RgDocDt starts each case at 1876-12-31, so 2026-03-05 in the last place shows that
    // the document's own date was taken over.
    const char* const picked = "Р-1|12|2026-03-05|2026-03-05";
    struct Case {
        const char* name;
        bool setting;
        int64_t documentSum;  // trade account 12's
        std::function<void(host::UiScript&)> script;
        const char* line;  // RubFKEK_Sm of the first line
        const char* base;  // RubFin_RegNum|RubFin_DcRcd|RubFin_RegDat|RubFin_RgDocDt
    };
    const auto choose = [](host::UiScript& s) { s.Choose("base-document", 12); };
    // The smaller amount wins: a document of 300 against a rest of 5000 gives 300.00, one of 6000
    // gives 5000.00. A document sum of 0 counts as no sum and leaves the line at 100.00. The
    // details control fills the dates without touching the line. Another type empties the
    // registration number, the document and both dates.
    const Case cases[] = {
        {"the document's sum below the line's rest", true, 300, choose, "300.00", picked},
        {"the line's rest below the document's sum", true, 6000, choose, "5000.00", picked},
        {"without the setting", false, 300, choose, "100.00", picked},
        {"without a sum of the document", true, 0, choose, "100.00", picked},
        {"the details control", true, 300, [](host::UiScript& s) { s.Type("base-document-details", ""); }, "100.00",
         picked},
        {"another type", true, 300, [](host::UiScript& s) { s.Type("base-document-type", "2"); }, "100.00",
         "|0|1876-12-31|1876-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute(
            "UPDATE RubFKEK SET RubFKEK_RKRcd = 900, RubFKEK_Sm = 100; UPDATE RubFin SET RubFin_RegNum = 'Р-1', "
            "RubFin_DcTpNum = 3, RubFin_DcRcd = 12, RubFin_RegDat = '2026-03-05', RubFin_RgDocDt = '1876-12-31'; "
            "DELETE FROM PrdDocUsr; DELETE FROM SklAcc; INSERT INTO SklAcc (SklAcc_Rcd, SklAcc_Dt, SklAcc_Sm) VALUES "
            "(12, '2026-03-05', " +
            std::to_string(c.documentSum) + ")");
        if (c.setting) SaveSettings({{"sRubNstRpFnSDc", 0x11, 1}});
        c.script(Script());
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(1), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Rows("SELECT RubFKEK_Sm FROM RubFKEK WHERE RubFKEK_FinRcd = 7", 1), std::vector<std::string>{c.line});
        EXPECT_EQ(Rows("SELECT RubFin_RegNum, RubFin_DcRcd, RubFin_RegDat, RubFin_RgDocDt FROM RubFin", 4),
                  std::vector<std::string>{c.base});
    }
}

TEST_F(FormTest, ClosingGivesBackTheEngineAndTheCommitmentsMark) {
    // Set before the form opens, because the hook reads through this pointer during the run.
    g_server = &Database();
    Host().linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_RunPreTrScript_>(ReadMarksInForm);
    // Station 1 is the one under test; the row of station 2 shows that another station's mark
    // survives both the opening and the closing.
    Database().Execute("INSERT INTO SrvMarks (Mark_Set, Mark_Station, Mark_Rcd) VALUES (3805, 1, 99), (3805, 2, 98)");
    // Typing is what makes the form run the script, and so the hook. It also leaves an unsaved
    // change, so Esc asks about saving and needs the No queued here.
    Script().Type("registration", "Р-7").Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Edit(1), 0);
    // Only this station's mark was replaced, by the commitment, while the form was open.
    EXPECT_EQ(g_marksSeen, (std::vector<std::string>{"1|100", "2|98"}));
    EXPECT_EQ(Rows("SELECT Mark_Station, Mark_Rcd FROM SrvMarks", 2), std::vector<std::string>{"2|98"});
    const size_t destroyed = Position("HADREL.f_AnlCrd_Destroy_");
    ASSERT_NE(destroyed, std::string::npos);
    EXPECT_LT(destroyed, Position("form FIN\\wRubFinForm closed"));
    Host().transcript().Clear();
    Host().loader().Unload("Brasko");
    // A table or object still held would show up as a box or as an extra note; the unload leaves
    // just its own note.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note), std::vector<std::string>{"unloaded Brasko"});
}

// The caller goes on from the obligation current when the editor closed (here the one shown), in
// the index it had, whatever it had current before.
TEST_F(FormTest, TheRecordCurrentAtCloseStaysCurrentForTheCaller) {
    SeedObligation(8, Day(3, 3, 2026), 5, {});
    // Brasko's own descriptor, as its selection list, which calls the editor by name, sees it.
    TableDescr* rubFin = host::OpenTableOfModule(Host().platform(), "Brasko", "RubFin");
    ASSERT_NE(rubFin, nullptr);
    // Obligation 7 is visited first just to take its bookmark. The caller then moves to index 1
    // and obligation 8, so the index and the record checked after the run differ in origin: the
    // index is the caller's, the record the form's.
    ASSERT_EQ(Service().GotoRecordNumber(rubFin, 7), 1);
    const int64_t seven = Service().Bookmark(rubFin);
    Service().SelectIndex(rubFin, 1);
    ASSERT_EQ(Service().GotoRecordNumber(rubFin, 8), 1);
    Script().Press(kEventEsc);
    EXPECT_EQ(Edit(0), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Service().CurIndex(rubFin), 1u);
    ASSERT_EQ(Service().HasRecord(rubFin), 1);
    EXPECT_EQ(Service().Bookmark(rubFin), seven);
}

TEST_F(FormTest, TheLinksCommandShowsThePaymentsOfTheObligation) {
    // Payments 12 and 13 are linked to document kind 311, record 7. Payment 14 belongs to
    // obligation 8, and 15 has record number 7 but kind 35, so both parts of the link must be
    // compared.
    Database().Execute(
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2) VALUES (13, 311, 7), (12, 311, 7), (14, 311, "
        "8),"
        " (15, 35, 7)");
    Script().Press(300).Press(kEventEsc);
    EXPECT_EQ(Edit(0), 0);
    auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
    // The whole note is compared, so a foreign payment or another order fails. The list ascends
    // although 13 was inserted first.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "links of document 311 7: 12 13"), 1);
}

// Posting and unposting from the form save the obligation first: what the ledger gets is the
// obligation as stored, and one that cannot be saved is not posted.
TEST_F(FormTest, PostingFromTheFormSavesTheObligationFirst) {
    constexpr int kPost = 281, kUnpost = 275;
    struct Case {
        const char* name;
        int stateBefore;
        std::function<void(host::UiScript&)> script;
        const char* stored;  // RubFin_RegNum
        int stateAfter;
        std::vector<std::string> boxes;
    };
    // In the first two cases "Р-9" is stored without an OK, and Esc asks nothing because posting
    // has already saved the change. In the third, number 0 is refused, so neither the record nor
    // the ledger state moves.
    const Case cases[] = {
        {"posted",
         0,
         [](host::UiScript& s) { s.Type("registration", "Р-9").Press(kPost).Press(kEventEsc); },
         "Р-9",
         2,
         {}},
        {"unposted",
         2,
         [](host::UiScript& s) { s.Type("registration", "Р-9").Press(kUnpost).Press(kEventEsc); },
         "Р-9",
         0,
         {}},
        {"not saved, not posted",
         0,
         [](host::UiScript& s) {
             // Typing the old number 4 back does not make the form unchanged: Esc still asks about
             // saving, and No leaves the stored "Р-7".
             s.Type("number", "0").Press(kPost).Type("number", "4").Answer(kEventNo).Press(kEventEsc);
         },
         "Р-7",
         0,
         {"Внимание! | Не введен номер финансового обязательства!", "Внимание | Сохранить изменения?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The ledger state is set after SetUp, on the fresh environment; 311 is the document kind
        // and 7 the record.
        Host().postings().SetDocState(311, 7, c.stateBefore);
        c.script(Script());
        Edit(1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Rows("SELECT RubFin_RegNum FROM RubFin WHERE RubFin_Rcd = 7", 1), std::vector<std::string>{c.stored});
        EXPECT_EQ(Host().postings().DocState(311, 7), c.stateAfter);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

TEST_F(FormTest, EscAuditsAnExistingObligationClosedUnsavedByItsRegisterNumber) {
    // The entry on closing names the obligation by its register number, 4, and not by the
    // registration number "Р-7". A new obligation given up with Esc has one entry, under 8, the
    // number after 7, and none on closing.
    const std::string opened = "28 401 7 Реест обязательств";
    const std::string closed = "27 401 7 Финансовое обязательство №4 Дата: 02.03.2026";
    struct Case {
        const char* name;
        std::function<int()> run;
        std::vector<std::string> audit;
    };
    const Case cases[] = {
        {"edited", [&] { return Edit(1); }, {opened, closed}},
        {"viewed", [&] { return Edit(0); }, {opened, closed}},
        {"new", [&] { return Insert(); }, {"29 401 8 Реест обязательств"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Script().Press(kEventEsc);
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(Audit(), c.audit);
    }
}

// The form's activation and each edit lock the header of a closed obligation again; the user's
// unlock lasts for one opening of the form only.
TEST_F(FormTest, TheHeaderOfAClosedObligationIsLockedOnActivationAndEditUntilUnlocked) {
    struct Case {
        const char* name;
        int state;
        uint8_t mode;
        int event;
        bool unlockedBefore;  // unlocked and closed in an earlier opening
        const char* header;
    };
    // State 1 is closed and 0 open. The lock follows the state, so the same edit event leaves the
    // header of an open obligation enabled.
    const Case cases[] = {
        {"closed, activated", 1, 1, kActivated, false, "disabled"},
        {"closed, edited", 1, 1, kEdited, false, "disabled"},
        {"open, edited", 0, 1, kEdited, false, "enabled"},
        {"closed, unlocked in the last opening", 1, 1, kActivated, true, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("UPDATE RubFin SET RubFin_Stt = " + std::to_string(c.state));
        if (c.unlockedBefore) {
            // This first opening proves that the unlock worked before it is closed. The second
            // opening below must then find the header locked again.
            Script().Press(kHeaderLock).Expect("date", "enabled").Press(kEventEsc);
            EXPECT_EQ(Edit(c.mode), 0);
        }
        Script().Press(c.event).Expect("date", c.header).Expect("number", c.header).Press(kEventEsc);
        EXPECT_EQ(Edit(c.mode), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

}  // namespace
}  // namespace velta::test

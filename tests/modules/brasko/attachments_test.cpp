// The obligation form's menu refresh, its attachments page and user fields, and what the save
// writes besides the obligation: attachments, user fields, the estimate link and the lines' links
// to the legal commitment's lines.
#include "brisel/attachments.h"
#include <algorithm>
#include <map>
#include "brisel/user_fields.h"

#include "brasko_fixture.h"
#include "core/linker.h"
#include "system/system_layer.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kelvos.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {
// These are the command numbers the scripts press. The form receives them like menu choices, so
// they must match the items the menu refresh flags.
constexpr int kAttachAdd = 338;
constexpr int kAttachOpen = 318;
constexpr int kEditValue = 317;

// Replaces the posting-state query and answers 2 for any document, so the test needs no real
// postings.
int PostedInFull(int16_t, int32_t, int) { return 2; }

class ObligationFormTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}, {21, 41, 30 * kMicro}});
    }

    // The script must be queued before this call, because the form takes its events from it while
    // the call runs. Mode 1 edits and mode 0 only views; the tests expect 1 after a save and 0
    // after leaving without one.
    int Edit(int32_t rcd, uint8_t mode) { return Call<brasko::f_RubFinEdtDoc_>(rcd, 0, mode, nullptr); }
    // Each row comes back as its columns joined by bars, so a file of obligation 7 reads as
    // 311|7|name, where 311 is the obligation's document code.
    std::vector<std::string> Attached() {
        return Rows("SELECT Attach_CdDoc, Attach_DocRcd, Attach_Name FROM DocAttach ORDER BY bookmark", 3);
    }
    // Matches the whole text of a note, not a part of it.
    bool Noted(const std::string& text) {
        const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        return std::find(notes.begin(), notes.end(), text) != notes.end();
    }
};

TEST_F(ObligationFormTest, TheMenuRefreshFollowsAClosedPostedObligationShownReadOnly) {
    // The closed state is written straight to the table before the form opens, so the form reads
    // it as already stored.
    Database().Execute("UPDATE RubFin SET RubFin_Stt = 1 WHERE RubFin_Rcd = 7");
    Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(PostedInFull);
    Script().Press(kEventEsc);
    Edit(7, 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // The order of the calls is part of the expectation. The last argument switches the given flag
    // on or off: item 316, the save command, has 1 here because saving is unavailable.
    EXPECT_EQ(CallsOf("KAVUNE.s_Mnu_ItemFlag_("),
              (std::vector<std::string>{
                  "KAVUNE.s_Mnu_ItemFlag_(4025, 322, 3, 1)", "KAVUNE.s_Mnu_ItemFlag_(4025, 318, 3, 1)",
                  "KAVUNE.s_Mnu_ItemFlag_(4025, 338, 3, 1)", "KAVUNE.s_Mnu_ItemFlag_(4026, 316, 3, 1)",
                  "KAVUNE.s_Mnu_ItemFlag_(4026, 317, 3, 1)", "KAVUNE.s_Mnu_ItemFlag_(4026, 343, 3, 0)",
                  "KAVUNE.s_Mnu_ItemFlag_(4026, 353, 3, 0)", "KAVUNE.s_Mnu_ItemFlag_(4024, 281, 3, 1)",
                  "KAVUNE.s_Mnu_ItemFlag_(4024, 275, 3, 0)", "KAVUNE.s_Mnu_ItemFlag_(4024, 1903, 16, 0)"}));
}

TEST_F(ObligationFormTest, OnTheAttachmentsPageTheRefreshMakesItsCommandAvailable) {
    // The refresh is requested again after the page is chosen, since the one at the opening runs
    // before the page is active.
    Script().Page("attachments-page").Press(kEventMenuStates).Press(kEventEsc);
    Edit(7, 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::vector<std::string> calls = CallsOf("KAVUNE.s_Mnu_ItemFlag_(");
    // With ten calls for a refresh, as in the test above, two refreshes make 20 and the page's own
    // pair makes 22. This is an assertion that stops the test, because the indexes below would
    // otherwise read past the end.
    ASSERT_EQ(calls.size(), 22u);  // the opening's refresh, then the page's with its command
    EXPECT_EQ(calls[20], "KAVUNE.s_Mnu_ItemFlag_(4025, 317, 16, 0)");
    EXPECT_EQ(calls[21], "KAVUNE.s_Mnu_ItemFlag_(4025, 317, 3, 0)");
}

TEST_F(ObligationFormTest, AttachmentsAreSavedWithTheObligationAndShownAtTheNextOpening) {
    // The queued name stands for the user's choice of file and is taken when the add command runs.
    Host().attachments().QueueFile("акт.pdf");
    Script().Page("attachments-page").Press(kAttachAdd).Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    EXPECT_EQ(Attached(), (std::vector<std::string>{"311|7|акт.pdf"}));
    // The count of live attachment objects must return to zero, otherwise the form kept a
    // reference after closing.
    EXPECT_EQ(Host().attachments().live(), 0);

    // No file is queued this time, so the one that opens can only have come from the saved row.
    Script().Page("attachments-page").Press(kAttachOpen).Press(kEventEsc);
    Edit(7, 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_TRUE(Noted("attachments: opened акт.pdf"));
    EXPECT_EQ(Host().attachments().live(), 0);
}

// An attachment added marks the obligation changed (the refresh enables saving); closing without
// saving forgets it.
TEST_F(ObligationFormTest, AttachmentsNotSavedAreForgottenWhenTheFormCloses) {
    Host().attachments().QueueFile("акт.pdf");
    // Refreshing both before and after the add shows that the add itself changes the save item.
    Script()
        .Page("attachments-page")
        .Press(kEventMenuStates)
        .Press(kAttachAdd)
        .Press(kEventMenuStates)
        .Press(kEventEsc);
    EXPECT_EQ(Edit(7, 1), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::vector<std::string> calls = CallsOf("KAVUNE.s_Mnu_ItemFlag_(4026, 316");
    // The three calls come from the opening, the refresh before the add and the refresh after it;
    // only the last clears the flag and enables saving.
    EXPECT_EQ(calls, (std::vector<std::string>{"KAVUNE.s_Mnu_ItemFlag_(4026, 316, 3, 1)",
                                               "KAVUNE.s_Mnu_ItemFlag_(4026, 316, 3, 1)",
                                               "KAVUNE.s_Mnu_ItemFlag_(4026, 316, 3, 0)"}));
    EXPECT_TRUE(Attached().empty());
    EXPECT_EQ(Host().attachments().live(), 0);
}

// The events an attachment interface was offered; it claims the form's closing as handled.
class RecordingView final : public host::OwnedObject<IMeroAttach> {
public:
    RecordingView() { ++Live(); }
    ~RecordingView() override { --Live(); }
    // Copies would bypass the counting constructor while their destructors still counted down, so
    // copying is ruled out.
    RecordingView(const RecordingView&) = delete;
    RecordingView& operator=(const RecordingView&) = delete;
    // The list is static because the form releases the view before the test reads the events. It
    // therefore outlives a test and has to be cleared before use.
    static std::vector<int>& Events() {
        static std::vector<int> events;
        return events;
    }
    static int& Live() {
        static int live = 0;
        return live;
    }
    // Has the shape of the exported factory: the caller receives a new object and must release it.
    static HRESULT Get(IMeroAttach** out) {
        *out = new RecordingView;
        return S_OK;
    }
    // The output pointer is cleared before failing, as COM requires, so a caller never sees a
    // stale interface.
    HRESULT QueryInterface(const Guid&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    int Open(int, int, uint32_t, const char*) override { return 1; }
    int HandleCommand(MeroBFrame*, int event, intptr_t, uint32_t) override {
        Events().push_back(event);
        // A result of 1 claims the event as handled; 0 leaves it to the form.
        return event == kEventClosing ? 1 : 0;
    }
    int Refresh() override { return 0; }
    int Store() override { return 1; }
    int Reload(int, int, uint32_t, int) override { return 1; }
};

// The closing is offered to the page, but the form's own closing still runs and releases it.
TEST_F(ObligationFormTest, TheSaveCommandIsNeverOfferedToTheAttachmentsPageAndTheClosingReleasesIt) {
    // The export is swapped before the form opens, so that the form obtains the recording view
    // instead of the host's own.
    Host().system().SetHostExport("brisel", "GetAttachInterface", reinterpret_cast<void*>(&RecordingView::Get));
    RecordingView::Events().clear();
    Script().Page("attachments-page").Press(316).Press(kAttachAdd).Press(kEventEsc);
    Edit(7, 1);
    // 316 was pressed first yet is absent, while 338 and the escape reach the page. The opening
    // and closing events arrive without being scripted.
    EXPECT_EQ(RecordingView::Events(), (std::vector<int>{kEventOpened, 0x1fae, kAttachAdd, kEventEsc, kEventClosing}));
    EXPECT_EQ(RecordingView::Live(), 0);
}

TEST_F(ObligationFormTest, WithoutTheAttachmentServiceThePageIsHidden) {
    Host().system().RemoveHostExport("brisel", "GetAttachInterface");
    Script().Page("attachments-page").Press(kEventEsc);
    Edit(7, 1);
    // Here the script is expected to fail: choosing a hidden page is what proves that it cannot be
    // used.
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    EXPECT_TRUE(Noted("UI script: control attachments-page cannot be used"));
}

TEST_F(ObligationFormTest, UserFieldsAreSavedWithTheObligationAndReadWithIt) {
    Host().userFields().QueueEdit("Договор", "Д-7");
    // Bind links the user-field editor and release unlinks it; the value is edited between the
    // two, and OK then saves it with the obligation.
    Script().Press(kEventBind).Page("user-fields-page").Press(kEditValue).Press(kEventRelease).Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    EXPECT_EQ(Rows("SELECT UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val FROM UsrFldVal", 4),
              (std::vector<std::string>{"RubFin|7|Договор|Д-7"}));

    // Emptying the values in memory first means that those found after the next opening must have
    // been read from the table.
    Host().userFields().ClearDataset(&ob::g_rubFinTable);
    Script().Press(kEventEsc);
    Edit(7, 0);
    EXPECT_EQ(Host().userFields().Values("RubFin"), (std::map<std::string, std::string>{{"Договор", "Д-7"}}));

    // A new obligation starts without values.
    ScriptObligation("02.03.2026");
    EXPECT_EQ(Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr), 1);
    // Obligation 7's values were loaded just before, so an empty set shows that the insert cleared
    // them.
    EXPECT_TRUE(Host().userFields().Values("RubFin").empty());
}

// A read that fails leaves the data set empty, so another record's values are never saved for this one.
TEST_F(ObligationFormTest, AFailedReadOfUserFieldsLeavesNoValuesOfAnotherRecord) {
    Database().Execute(
        "INSERT INTO UsrFldVal (UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val) VALUES ('RubFin', 7, "
        "'Договор', 'Д-7')");
    // The read receives only the table description; the record it reads for is the one in the
    // global buffer.
    ob::g_rubFin.rcd = 7;
    // The first read must succeed, or the empty set after the failed one would prove nothing.
    ASSERT_EQ(Call<decl::brisel::s_UF_ReadDataset_>(0, &ob::g_rubFinTable), 1);
    EXPECT_EQ(Host().userFields().Values("RubFin"), (std::map<std::string, std::string>{{"Договор", "Д-7"}}));

    Database().Execute("DROP TABLE UsrFldVal");
    ob::g_rubFin.rcd = 8;
    EXPECT_EQ(Call<decl::brisel::s_UF_ReadDataset_>(0, &ob::g_rubFinTable), 0);
    EXPECT_TRUE(Host().userFields().Values("RubFin").empty());
    EXPECT_TRUE(
        Noted("BRISEL s_UF_ReadDataset_: no such table: UsrFldVal in: SELECT UsrFld_Name, UsrFld_Val FROM UsrFldVal "
              "WHERE UsrFld_Set = ?1 AND UsrFld_Rcd = ?2"));
}

// A view bound to another document whose attachments cannot be read shows none, so a later store
// never gives it the files of the document shown before.
TEST_F(ObligationFormTest, AFailedReadOfAttachmentsLeavesNoFilesOfAnotherDocument) {
    Database().Execute("INSERT INTO DocAttach (Attach_CdDoc, Attach_DocRcd, Attach_Name) VALUES (311, 7, 'акт.pdf')");
    IMeroAttach* view = nullptr;
    ASSERT_EQ(host::Attachments::GetAttachInterface(&view), S_OK);
    EXPECT_EQ(view->Open(0, 311, 7, "Финансовые обязательства"), 1);
    // The table is renamed rather than dropped, so the stored row survives and the later store has
    // a working table to write to.
    Database().Execute("ALTER TABLE DocAttach RENAME TO DocAttachAway");
    EXPECT_EQ(view->Reload(0, 311, 8, 1), 0);
    Database().Execute("ALTER TABLE DocAttachAway RENAME TO DocAttach");
    EXPECT_EQ(view->Store(), 1);
    view->Release();
    // Had the view kept its old file after the failed reload, the store would have added a row for
    // document 8.
    EXPECT_EQ(Attached(), (std::vector<std::string>{"311|7|акт.pdf"}));
}

int32_t g_linkEstimate, g_linkRecord, g_linkKind;
int SaveLink(decl::kelvos::KelvosLink* link, int) {
    // The estimate and the record arrive as pointers, so their values are copied during the call.
    g_linkEstimate = *link->estimate;
    g_linkKind = link->docKind;
    g_linkRecord = *link->record;
    return 1;
}

TEST_F(ObligationFormTest, TheSaveWritesTheEstimateLinkOnlyWhenOneIsChosen) {
    Host().linker().HostModule("KELVOS").Add<decl::kelvos::s_SaveKelvosLnkD_, &SaveLink>();
    // Typing a registration number changes the obligation, so OK has something to save although no
    // estimate is chosen.
    Script().Type("registration", "Новый").Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    EXPECT_TRUE(CallsOf("KELVOS.s_SaveKelvosLnkD_(").empty());

    Database().Execute("INSERT INTO SmtRec (SmtRec_Rcd) VALUES (17)");  // the estimate combo keeps known records
    Script().Type("estimate", "17").Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    EXPECT_EQ(CallsOf("KELVOS.s_SaveKelvosLnkD_(").size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{g_linkEstimate, g_linkKind, g_linkRecord}), (std::vector<int32_t>{17, 311, 7}));
}

// A stored line without a link to the legal commitment's line gets the commitment's line of its
// KEKV; a KEKV the commitment lacks leaves it unlinked.
TEST_F(ObligationFormTest, TheSaveLinksALineToTheCommitmentLineOfItsKekv) {
    TableDescr commitmentLines = ob::CommitmentKekvTable("tmKEKV_FIN");
    ASSERT_EQ(Service().Open(&commitmentLines, 2), 1);
    // The buffer is zeroed so that no field left from earlier work enters the inserted line.
    ob::g_commitmentKekv = {};
    // Only KEKV 40 gets a commitment line, which leaves the obligation's line on KEKV 41 without a
    // match.
    ob::g_commitmentKekv.kekRcd = 40;
    ob::g_commitmentKekv.rcd = 900;
    ASSERT_EQ(Service().Insert(&commitmentLines), 1);
    Script().Type("registration", "Новый").Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    Service().Close(&commitmentLines);
    EXPECT_EQ(Rows("SELECT RubFKEK_Rcd, RubFKEK_KEKRcd, RubFKEK_RKRcd FROM RubFKEK ORDER BY RubFKEK_Rcd", 3),
              (std::vector<std::string>{"20|40|900", "21|41|0"}));
}

class ObligationFormDebugTest : public ObligationFormTest {
protected:
    // Only the configuration differs, so the seeding of the base fixture applies unchanged.
    void Configure(host::HostConfig& config) override { config.debug = true; }
};

// In debug mode the user-field editor is counted as a pair: unlinked, nothing is reported at the
// module's unload; left linked, the exit checks name it.
TEST_F(ObligationFormDebugTest, TheUserFieldEditorIsCountedAsAPair) {
    Script().Press(kEventBind).Press(kEventRelease).Press(kEventEsc);
    Edit(7, 1);
    Script().Press(kEventBind).Press(kEventEsc);
    Edit(7, 1);
    Host().loader().Unload("Brasko");
    // The count of 1 belongs to the second run alone, since the first run's release cancelled its
    // link.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Выход из модуля | Brasko\nНе вызван деструктор для метода\ns_UF_LinkEdit_ (1)\n\nOwner: "
                              "s_SysCheckExitModule, File: exit_checks.c, Line: 57"}));
}

}  // namespace
}  // namespace velta::test

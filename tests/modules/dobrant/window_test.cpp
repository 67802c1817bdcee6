// The register window run as the host runs the module's task: the rows of each document group, the
// row opened in its own editor, the pane active at close and the row kept across runs.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dobrant_fixture.h"
#include "legal_commitments/exports.h"
#include "quentar/module_state.h"
#include "storage/catalogue.h"
#include "task_state.h"
#include "values/dates.h"
#include "velta/abi/procs/gandur.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

using dobrant::FlowTaskState;

// Runs the Dobrant task end to end with a scripted user and checks what the register window lists,
// opens, prints and stores. StartRegister replaces the server date and the three editors with
// local functions and fills the work database. A test then stores a task state, queues the script
// and calls RunMain, which plays it. Results are read from g_opened, the transcript, the report
// cargo and the state stored at close. The state and the script must be ready before RunMain.
constexpr uint32_t kFlowTask = 166;
// The command the scripts press to open the selected row in its editor.
constexpr int kOpenRow = 0x9000001;

uint16_t Day(int day, int month, int year) { return values::MakeDate(day, month, year); }
// Fixes the server's day, so a state stored with zero dates opens on August 2026 whatever day the
// tests run.
uint16_t ServerDate(int) { return Day(14, 8, 2026); }

// The editor each row went to, with the record it was given.
std::vector<std::string> g_opened;
// Stands in for the flow editor: it notes the record and mode it was given and answers 1 without
// showing anything.
int EditFlow(int32_t flow, int mode) {
    g_opened.push_back("flow " + std::to_string(flow) + " mode " + std::to_string(mode));
    return 1;
}
int LoadBankDocument(int32_t payment, int mode, decl::norgai::BnkDocOpenRequest*) {
    g_opened.push_back("bank document " + std::to_string(payment) + " mode " + std::to_string(mode));
    return 1;
}
// The words "in the grid" are added only if both the grid and its key arrive, so the expected text
// also proves that these arguments are passed.
int32_t EditCommitment(int32_t record, void*, void* grid, MeroFD* key, MeroFD*) {
    g_opened.push_back("commitment " + std::to_string(record) +
                       (grid != nullptr && key != nullptr ? " in the grid" : ""));
    return 1;
}

// Adds to the Dobrant fixture the replaced editors, the seeded rows and access to the stored task
// state.
class FlowRegisterTest : public DobrantTest {
protected:
    // Start comes first, because the replacements and the inserts need a running host and its
    // database. The replacements must be in place before RunMain, or the window would call the
    // real editors.
    void StartRegister() {
        Start();
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(&ServerDate);
        Host().linker().HostModule("GANDUR").Replace<decl::gandur::f_EditFlowFrm_>(&EditFlow);
        Host().linker().HostModule("NORGAI").Replace<decl::norgai::f_LoadBankDoc_>(&LoadBankDocument);
        Host().linker().HostModule("Savrel").Override<decl::savrel::f_FinUob_EditDoc_>(&EditCommitment);
        auto& db = Service().Catalogue().WorkConnection();
        // Flows 4 and 5 fall in August. Flow 6, of 31 July, lies one day before the period and
        // must not be listed.
        db.Execute(
            "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_OprDat) VALUES (4, 3, '2026-08-03'), "
            "(5, 3, '2026-08-10'), (6, 3, '2026-07-31')");
        db.Execute("INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocDat) VALUES (7, 2, '2026-08-05')");
        db.Execute("INSERT INTO RubRec (RubRec_Rcd, RubRec_CdDoc, RubRec_DtRub) VALUES (9, 35, '2026-08-06')");
    }

    // The first argument chooses the direction: 0 loads into the record, 1 in StoreState saves
    // from it. User and task number must be the same in both, or a test would read another state
    // than it stored.
    FlowTaskState StoredState() {
        FlowTaskState state{};
        host::ModuleState::LoadSaveTaskStt(0, 0, Host().systemInfo().user, kFlowTask, &state, sizeof state);
        return state;
    }
    void StoreState(FlowTaskState state) {
        host::ModuleState::LoadSaveTaskStt(1, 0, Host().systemInfo().user, kFlowTask, &state, sizeof state);
    }
    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
};

// The flows group shows two rows, since flow 6 is outside the period; the other two groups have
// one document each. Row 1 is opened in each, and the editor's note shows which record and which
// editor were reached.
TEST_F(FlowRegisterTest, EachGroupListsItsDocumentsOfThePeriodAndOpensTheRowInItsEditor) {
    struct Case {
        uint8_t group;
        std::vector<std::string> rows;
        std::string editor;
    };
    const Case cases[] = {
        {0, {"list row 1:", "list row 2:"}, "flow 4 mode 1"},
        {11, {"list row 1:"}, "bank document 7 mode 1"},
        {12, {"list row 1:"}, "commitment 9 in the grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.group});
        StartRegister();
        // All dates are zero here, so the window has to work out the period itself; the checks
        // below expect 1 to 31 August.
        FlowTaskState state{};
        state.group = c.group;
        StoreState(state);
        Host().transcript().Clear();
        g_opened.clear();
        Script().Select("flows", 1).Press(kOpenRow).Close();
        EXPECT_EQ(RunMain("Dobrant"), 0);
        std::vector<std::string> rows;
        // Takes no more row notes than the case expects, so listings repeated later in the run are
        // left out.
        for (const std::string& note : Notes())
            if (note.starts_with("list row ") && rows.size() < c.rows.size()) rows.push_back(note);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(g_opened, std::vector<std::string>{c.editor});
        const FlowTaskState stored = StoredState();
        EXPECT_EQ(int{stored.group}, c.group);
        const uint16_t first = stored.periodFirst, last = stored.periodLast;
        EXPECT_EQ(first, Day(1, 8, 2026));
        EXPECT_EQ(last, Day(31, 8, 2026));
        // Ends this case's host so that the next one starts afresh. The test framework calls
        // TearDown again after the body, so it has to bear a second call.
        TearDown();
    }
}

// The group chosen in the window's combo: its rows listed and opened, its name printed, and the
// group kept for the next run.
TEST_F(FlowRegisterTest, TheGroupComboReachesEachGroupsDocumentsFromTheWindow) {
    struct Case {
        std::string item;
        uint8_t group;
        std::string editor;
    };
    // Each run starts in group 11, so the first case picks the group already shown and the other
    // two really change it.
    const Case cases[] = {
        {"Банковские документы", 11, "bank document 7 mode 1"},
        {"Юридические обязательства", 12, "commitment 9 in the grid"},
        {"Движение средств", 0, "flow 4 mode 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        StartRegister();
        FlowTaskState state{};
        state.group = 11;
        StoreState(state);
        g_opened.clear();
        Script().Pick("group", c.item).Select("flows", 1).Press(kOpenRow).Press(1949).Close();
        EXPECT_EQ(RunMain("Dobrant"), 0);
        EXPECT_EQ(g_opened, std::vector<std::string>{c.editor});
        // Read before TearDown, while the module that owns the cargo is still loaded.
        const uint8_t* cargo = Call<decl::quentar::s_GetRepCargo_>();
        // The group's name is read as text at offset 74 and is expected with one space before it.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(cargo + 74)), " " + c.item);
        EXPECT_EQ(int{StoredState().group}, c.group);
        TearDown();
    }
}

// Three runs share one host, each starting from the state the last one stored. The first closes on
// row 2, the second moves to the postings page, and the third only closes, so what it selects
// comes from the stored state alone.
TEST_F(FlowRegisterTest, ClosedOnThePostingsPageItReopensThereElseOnTheLastRow) {
    StartRegister();
    StoreState(FlowTaskState{});
    Script().Select("flows", 2).Close();
    RunMain("Dobrant");
    const uint32_t lastRow = StoredState().rowSettings[1];
    // The row is kept by its record number, not its position: row 2 is flow 5.
    EXPECT_EQ(lastRow, 5u);
    EXPECT_EQ(int{StoredState().activePage}, 1);
    Host().transcript().Clear();
    Script().Press(377).Close();
    RunMain("Dobrant");
    EXPECT_EQ(int{StoredState().activePage}, 2);
    Host().transcript().Clear();
    Script().Close();
    RunMain("Dobrant");
    EXPECT_EQ(CountCalls("KAVUNE.s_Bm_Select_(ptr, 16777217, 33554434)"), 1u);
}

// A posting deleted in the postings pane rewrites the flow's row and reloads the flows; a delete asked
// by the flows grid itself is not the pane's and leaves the rows as they are.
TEST_F(FlowRegisterTest, OnlyADeleteInThePostingsPaneRewritesTheFlowRow) {
    constexpr int kDeleteAsked = 60467;
    // Plays one fresh run and counts its grid refreshes. An empty grid name sends no key, which
    // gives the number of refreshes a plain run makes.
    const auto refreshes = [&](const std::string& grid) {
        StartRegister();
        StoreState(FlowTaskState{});
        Script().Select("flows", 1);
        if (!grid.empty()) Script().KeyIn(grid, kDeleteAsked);
        Script().Close();
        RunMain("Dobrant");
        // Copied before TearDown, which ends the host whose calls are counted.
        const std::vector<std::string> calls = Calls();
        const auto count = std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("KAVUNE.s_DSRX_Refresh_(");
        });
        TearDown();
        return count;
    };
    // The other runs are compared with this count, so refreshes made on opening the window do not
    // matter.
    const auto untouched = refreshes("");
    EXPECT_EQ(refreshes("postings"), untouched + 2);  // the row rewritten, then the grid reloaded
    EXPECT_EQ(refreshes("flows"), untouched);
}

// Command 300 on row 1 must show the links once for each group, under the document kind and record
// number of the selected row. A bank document of kind 2 is therefore asked for as 802.
TEST_F(FlowRegisterTest, DocumentLinksTakeEachGroupsRecordAndKind) {
    struct Case {
        uint8_t group;
        std::string shown;
    };
    // Bank documents are known to the links by their kind plus 800.
    const Case cases[] = {
        {0, "links of document 3 4:"}, {11, "links of document 802 7:"}, {12, "links of document 35 9:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.group});
        StartRegister();
        FlowTaskState state{};
        state.group = c.group;
        StoreState(state);
        Script().Select("flows", 1).Press(300).Close();
        RunMain("Dobrant");
        const std::vector<std::string> notes = Notes();
        EXPECT_EQ(std::count(notes.begin(), notes.end(), c.shown), 1);
        TearDown();
    }
}

// Row 2 is selected so that the record in the cargo, 5, differs from that of the first row, 4.
TEST_F(FlowRegisterTest, PrintingFillsTheReportCargoWithGroupPeriodBaseAndRecord) {
    StartRegister();
    StoreState(FlowTaskState{});
    Script().Select("flows", 2).Press(1949).Close();
    RunMain("Dobrant");
    const uint8_t* cargo = Call<decl::quentar::s_GetRepCargo_>();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cargo + 74)), " Движение средств");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cargo + 126)), "01.08.2026 - 31.08.2026");
    // Two pointers at offset 177: the grid's base, then the record number's value.
    constexpr size_t kPointer = sizeof(void*);
    // Copied byte by byte because offset 177 is not aligned for a pointer. With 8-byte pointers
    // the second one stands at 185.
    TableDescr* base = nullptr;
    const int32_t* record = nullptr;
    std::memcpy(static_cast<void*>(&base), cargo + 177, kPointer);
    std::memcpy(static_cast<void*>(&record), cargo + 177 + kPointer, kPointer);
    EXPECT_NE(base, nullptr);
    // Asserted rather than expected, since the next line reads through the pointer.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, 5);
}

}  // namespace
}  // namespace velta::test

// Posting of distribution rows through PELDOR: the rows a batch takes, skips and leaves to the
// filter, their template variables and parameter blocks, the site each row posts under, the
// withdrawal, the one-row posting through the editor, and what a run gives back on every way out.
#include <algorithm>
#include <string>
#include <vector>

#include "lantem/typical_operations.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "peldor/postings.h"
#include "routines_exports.h"
#include "storage/write_faults.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;
namespace maltorn = decl::maltorn;

// Rows 11 to 14 carry this code in DstrDet_KRK and row 15 carries 64, so a run for 63 has to pass
// row 15 by.
constexpr int32_t kOwnNetCode = 63;
constexpr int32_t kDistribution = 1;
// The template variables are registered for this place, and the parameter block of a posted row
// names it as the operation.
constexpr int32_t kPlace = 40;
// Differs from the sites of both organisations, 1 and 5, so a row handled without a switch of site
// shows up under 3.
constexpr uint32_t kUserSite = 3;
constexpr const char* kTitle = "Проведение в главную книгу";

// What PELDOR saw of the system information while it was asked for a row's state or to drop its postings.
std::vector<std::string> g_seen;
// Takes the place of PELDOR's state call in two of the tests. It notes the row, the site and the
// state byte at that moment, then forwards to the host's own answer, so the routine still decides
// on the states the test set. Entries stand in the order the rows were asked, and a row that was
// not asked leaves no entry.
int RecordState(int16_t docCode, int32_t record, int32_t row) {
    const SystemInfo& info = host::Host::Current()->systemInfo();
    g_seen.push_back(std::to_string(row) + " site " + std::to_string(info.site) + " state " +
                     std::to_string(info.editorByte));
    return host::Postings::EntryGetDocStt(docCode, record, row);
}

// Distribution 1 of the own net code, dated 10 March 2026: row 11 (school, KEKV 2111, 100), row 12
// (kindergarten, sub-code 2111.1 of 2111, 50), row 13 (school, KEKV 2112, 30, posted before), row 14
// without a sum, and row 15 of another fund manager.
class DistributionPostingTest : public RoutinesTest {
protected:
    // The base fixture goes first, because the host and the tables used below come from it. g_seen
    // is a namespace variable that outlives each fixture object, so it is emptied here.
    void SetUp() override {
        RoutinesTest::SetUp();
        g_seen.clear();
        Host().systemInfo().site = kUserSite;
        // Row 12 reaches KEKV 21 only through PayEK_RcdPar of record 24, and its organisation 8
        // belongs to site 5, while rows 11 and 13 belong to organisation 7 at site 1. Row 15
        // matches row 11 in every filter field and differs in its net code and sum.
        Execute(
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd) VALUES (1, 'S01'), (3, 'S03'), (5, 'S05');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_SRK, KshOrg_KRK, KshOrg_CdSte) VALUES"
            " (7, '11111111', 'Школа', 2, 120, 1), (8, '22222222', 'Сад', 3, 121, 5);"
            "INSERT INTO PayEK (PayEK_Rcd, PayEK_CdF, PayEK_RcdPar) VALUES (21, '2111', 0), (22, '2112', 0),"
            " (24, '21111', 21);"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd) VALUES (31, '0611010', 0);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_Cmt, Distr_Fond, Distr_Bjt, Distr_KRK) VALUES"
            " (1, '12', '2026-03-10', 'Розподіл', 1, 2, 63);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_KRK) VALUES (11, 1, 21, 31, 7, 0, 100, 63),"
            " (12, 1, 24, 31, 8, 0, 50, 63), (13, 1, 22, 31, 7, 0, 30, 63), (14, 1, 22, 31, 8, 0, 0, 63),"
            " (15, 1, 21, 31, 7, 0, 10, 64)");
        Postings().generation().SetTemplate(kPlace, {"KSH_SUMRSP", "KSH_ORGNM", "KSH_ORGSTE", "KSH_KEKV", "KSH_KPKV",
                                                     "KSH_FOND", "KSH_BJT", "KSH_IDDOC", "KSH_IDROW"});
        // The state comes before the row in this call: state 2 for row 13. DocState takes the row
        // in that position, so the two are easily confused.
        Postings().SetDocState(335, kDistribution, 2, 13);
    }
    host::Postings& Postings() { return Host().postings(); }
    void Answer(std::initializer_list<int> answers) {
        for (int answer : answers) Host().boxes().PushAnswer(answer);
    }
    // Counts any state other than 0 as posted. Row 15 is asked too, so that touching another fund
    // manager's row would show.
    std::vector<std::string> Posted() {
        std::vector<std::string> rows;
        for (int32_t row : {11, 12, 13, 14, 15})
            if (Postings().DocState(335, kDistribution, row) != 0) rows.push_back(std::to_string(row));
        return rows;
    }
    // Leaves row 13 in its state, which is why 13 stands in the expected list of each posting
    // case, whatever the filter.
    void UnpostAll() {
        for (int32_t row : {11, 12, 14, 15}) Postings().SetDocState(335, kDistribution, 0, row);
    }
    // Takes the filter by value, so what the routine writes into it is lost here. A test that
    // checks the emptied filter has to call the routine itself.
    int PostRows(network::DistrRowFilter filter, int all) {
        return Call<routines::f_PostDistrRows_>(kDistribution, kOwnNetCode, &filter, all);
    }
    // The block's kind, row, record and operation.
    static std::string Block(const PostingParams& block) {
        // For example, 335/11/1/40 is document kind 335, row 11 of distribution 1, posted at place
        // 40.
        const int kind = block.docCode, row = block.row, record = block.record, operation = block.operation;
        return std::to_string(kind) + "/" + std::to_string(row) + "/" + std::to_string(record) + "/" +
               std::to_string(operation);
    }
    // Srd_Cdopr holds the number of the distribution row, so "12|5|50.00|KSH_SUMRSP" reads as row
    // 12, site 5, 50.00 and the template variable the sum came from. The order by bookmark makes
    // the posting order part of the comparison.
    std::vector<std::string> Ledger() {
        return Rows("SELECT Srd_Cdopr, Srd_CdSte, Prw_Sm, Prw_Note FROM SrdPrw WHERE Srd_CdDoc = 335 ORDER BY bookmark",
                    4);
    }
};

TEST_F(DistributionPostingTest, TheBatchPostsEachUnpostedRowOfTheFilterAsItsOwnDocument) {
    // The filter fields stand in the order KEKV, KPKV, organisation and a fourth one left at 0
    // here, and 0 sets no limit. The filter {22, 0, 8, 0} alone would match just row 14, which has
    // no sum. That rows 11 and 12 are posted in that case proves that the "all" flag dropped the
    // filter before the rows were chosen.
    const struct {
        const char* what;
        network::DistrRowFilter filter;
        int all;
        std::vector<std::string> posted;
    } cases[] = {
        {"no filter", {}, 0, {"11", "12", "13"}},
        {"all rows clear the filter", {22, 0, 8, 0}, 1, {"11", "12", "13"}},
        {"a KEKV takes its sub-codes", {21, 0, 0, 0}, 0, {"11", "12", "13"}},
        {"a sub-code alone", {24, 0, 0, 0}, 0, {"12", "13"}},
        {"an organisation", {0, 0, 7, 0}, 0, {"11", "13"}},
        {"a KPKV none has", {0, 32, 0, 0}, 0, {"13"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one distribution, so the rows posted by the case before must be free
        // again, or they would be skipped as already posted.
        UnpostAll();
        // The choice of place is queued before the call because the routine asks for it while it
        // runs.
        host::QueueOperationChoice(kPlace);
        Answer({maltorn::kAnswerYes});
        // The routine writes to the filter it is given, and the case is const and still needed for
        // the comparison below.
        network::DistrRowFilter filter = c.filter;
        // The box texts pile up over the cases, so only those added after this count belong to the
        // current one.
        const size_t shown = BoxTexts().size();
        EXPECT_EQ(Call<routines::f_PostDistrRows_>(kDistribution, kOwnNetCode, &filter, c.all), 1);
        EXPECT_EQ(Posted(), c.posted);
        // With the flag set the caller's own filter comes back emptied, here from 22 to 0. Without
        // it the filter is left as it was passed.
        EXPECT_EQ(filter.kekv, c.all != 0 ? 0 : c.filter.kekv);
        const std::vector<std::string> boxes = BoxTexts();
        // Exactly two boxes: the question, worded by the flag, and the closing message. Only the
        // question needs a queued answer.
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()),
                  (std::vector<std::string>{std::string(kTitle) + " | " +
                                                (c.all != 0 ? "Провести все строки документа в главную книгу?"
                                                            : "Провести выбранные строки документа в главную книгу?"),
                                            std::string(kTitle) + " | Операция завершена."}));
    }
    EXPECT_TRUE(Postings().generation().Sets(335, 13).empty()) << "the posted row is never regenerated";
    ASSERT_FALSE(Postings().generation().Sets(335, 12).empty());
    // The last case to post row 12 is the one for the sub-code alone. KSH_KEKV takes the undotted
    // code from PayEK_CdF, KSH_ORGSTE the code S05 and not the site number 5, and the sum is
    // written with six decimals.
    EXPECT_EQ(Postings().generation().Sets(335, 12).back().fields,
              (std::vector<std::string>{"KSH_SUMRSP=50.000000", "KSH_ORGNM=Сад", "KSH_ORGSTE=S05", "KSH_KEKV=21111",
                                        "KSH_KPKV=0611010", "KSH_FOND=1", "KSH_BJT=2", "KSH_IDDOC=1", "KSH_IDROW=12"}));
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    // The block belongs to the last row saved over all cases. That is row 11 in the organisation
    // case, since the KPKV case after it posts nothing.
    EXPECT_EQ(Block(saved->record), "335/11/1/40");
    EXPECT_EQ(saved->sumField, "KSH_SUMRSP");
    // Sums are whole numbers of millionths, so 100.00 is 100'000'000.
    EXPECT_EQ(saved->sum, 100'000'000);
}

// The first run ends at the question, so no place is queued for it. In the second the question is
// answered yes and the place comes back as 0, which counts as cancelled. Both answer 0, show the
// question and nothing after it, and leave only row 13 posted.
TEST_F(DistributionPostingTest, ARefusalOrACancelledPlaceEndsWithoutAMessage) {
    Answer({maltorn::kAnswerNo});
    network::DistrRowFilter filter{};
    EXPECT_EQ(PostRows(filter, 0), 0);
    host::QueueOperationChoice(0);
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(PostRows(filter, 0), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              std::string(kTitle) + " | Провести выбранные строки документа в главную книгу?",
                              std::string(kTitle) + " | Провести выбранные строки документа в главную книгу?"}));
    EXPECT_EQ(Posted(), std::vector<std::string>{"13"});
}

// The site switches per row only under central management; the module-state byte is 30 while the
// batch runs; both, and the link count, come back after the run and after a user break.
TEST_F(DistributionPostingTest, TheSiteStateByteAndLinkCountComeBackOnEveryWayOut) {
    // The replacement stays in the linker for all the cases below, so g_seen has to be emptied
    // before each run.
    Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(RecordState);
    // 4 differs from the 30 of a running batch and from 0, so a byte left over or merely cleared
    // would not pass for one put back.
    Host().systemInfo().editorByte = 4;
    const int links = Call<routines::f_EnvLinkCount_>();
    // Row 13 is asked for its state and then skipped, so it is in the seen list but not in the
    // ledger. Row 14 without a sum and row 15 of another manager are not even asked. Settings 1
    // and 2 both switch the site, and 0 keeps the user's.
    const struct {
        const char* what;
        const char* central;
        bool stop;
        std::vector<std::string> seen;
        std::vector<std::string> ledger;
    } cases[] = {
        {"central management",
         "1",
         false,
         {"11 site 1 state 30", "12 site 5 state 30", "13 site 1 state 30"},
         {"11|1|100.00|KSH_SUMRSP", "12|5|50.00|KSH_SUMRSP"}},
        {"central management set to 2",
         "2",
         false,
         {"11 site 1 state 30", "12 site 5 state 30", "13 site 1 state 30"},
         {"11|1|100.00|KSH_SUMRSP", "12|5|50.00|KSH_SUMRSP"}},
        {"own site",
         "0",
         false,
         {"11 site 3 state 30", "12 site 3 state 30", "13 site 3 state 30"},
         {"11|3|100.00|KSH_SUMRSP", "12|3|50.00|KSH_SUMRSP"}},
        {"a break at the first row", "1", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnpostAll();
        Execute("DELETE FROM SrdPrw");
        g_seen.clear();
        // The old setting is deleted first, so exactly one Central_Manag value is stored for the
        // run.
        Execute(std::string(
                    "DELETE FROM CrtParm; INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('Central_Manag', '") +
                c.central + "')");
        host::QueueOperationChoice(kPlace);
        // Escape is already waiting when the batch starts. The first yes answers the opening
        // question and the second confirms the break. No state is asked in that case, so the key
        // is looked at before the first row is handled.
        if (c.stop) {
            Host().windows().PressKey(27);
            Answer({maltorn::kAnswerYes, maltorn::kAnswerYes});
        } else {
            Answer({maltorn::kAnswerYes});
        }
        // A run broken off by the user answers 1 and ends with the closing message too, unlike a
        // refusal at the opening question, which answers 0.
        EXPECT_EQ(PostRows({}, 0), 1);
        EXPECT_EQ(g_seen, c.seen);
        EXPECT_EQ(Ledger(), c.ledger);
        EXPECT_EQ(Host().systemInfo().site, kUserSite);
        EXPECT_EQ(Host().systemInfo().editorByte, 4);
        EXPECT_EQ(Call<routines::f_EnvLinkCount_>(), links);
        EXPECT_EQ(BoxTexts().back(), std::string(kTitle) + " | Операция завершена.");
    }
}

// A write that fails anywhere in the batch (its rows' working table, a row's postings, the commit)
// stores the run whole or nothing; a run that stored nothing is told, answers 0 and is never told
// as done.
TEST_F(DistributionPostingTest, AFailedWriteIsToldAndNeverTakenForDone) {
    const std::string done = std::string(kTitle) + " | Операция завершена.";
    // Each pass fails one write further on. A pass may still end as done, and then only its answer
    // is checked; otherwise the pass has to leave nothing behind.
    for (int write = 1; write <= 16; ++write) {
        SCOPED_TRACE(write);
        UnpostAll();
        Execute("DELETE FROM SrdPrw");
        // The search for the closing message below goes through the whole list of boxes, so those
        // of earlier passes must be gone first.
        Host().transcript().Clear();
        host::QueueOperationChoice(kPlace);
        Answer({maltorn::kAnswerYes});
        storage::FailWriteAt(Database().Handle(), write);
        const int answer = PostRows({}, 0);
        // Disarmed straight after the run, or the counted failure could strike the clean-up
        // statements of the next pass instead of the batch.
        storage::FailWriteAt(nullptr, 0);
        const std::vector<std::string> boxes = BoxTexts();
        // The question is always the first box. A second one must follow, either the closing
        // message or word of the failure.
        ASSERT_GE(boxes.size(), 2U);
        if (boxes.back() == done) {
            EXPECT_EQ(answer, 1);
            continue;
        }
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), done), boxes.end());
        // Row states and ledger are checked together, because a state set without its ledger
        // entry, or the reverse, would be half a run.
        EXPECT_EQ(Posted(), std::vector<std::string>{"13"});
        EXPECT_EQ(Ledger(), std::vector<std::string>{});
    }
}

// The withdrawal takes rows without sums too, under each row's site whatever the setting, and
// leaves the link count and the state byte alone.
TEST_F(DistributionPostingTest, TheWithdrawalRemovesTheFilteredRowsDocumentsUnderTheirSites) {
    Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(RecordState);
    // Gives the filter for organisation 7 two posted rows, 11 and 13.
    Postings().SetDocState(335, kDistribution, 2, 11);
    network::DistrRowFilter filter{0, 0, 7, 0};
    Answer({maltorn::kAnswerYes});
    // A finished withdrawal answers 0, where a finished posting answers 1.
    EXPECT_EQ(Call<routines::f_UnpostDistrRows_>(kDistribution, kOwnNetCode, &filter, 0), 0);
    EXPECT_EQ(Posted(), std::vector<std::string>{});
    // No Central_Manag value is stored in this test, yet the site is 1 for both rows.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"11 site 1 state 0", "13 site 1 state 0"}));
    EXPECT_EQ(Host().systemInfo().site, kUserSite);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              std::string(kTitle) + " | Отозвать выбранные строки документа из главной книги?",
                              std::string(kTitle) + " | Операция завершена."}));
    g_seen.clear();
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_UnpostDistrRows_>(kDistribution, kOwnNetCode, &filter, 1), 0);
    // Nothing is posted any more at this point, and rows 11 to 14 are still asked, each under its
    // organisation's site. The flag overrides the filter for organisation 7 and empties it.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"11 site 1 state 0", "12 site 5 state 0", "13 site 1 state 0",
                                                "14 site 5 state 0"}));
    EXPECT_EQ(filter.org, 0);
}

// A posted row leaves the ledger only when PELDOR recalled it: a refused recall stops the run and is
// named, and a row whose exchange does not open stays posted, its ledger document kept.
TEST_F(DistributionPostingTest, TheWithdrawalDropsARowOnlyAfterPeldorRecalledIt) {
    // Only row 13 is posted, yet the ledger delete is also called for unposted rows. A refused
    // recall at 13 ends the run, so 14 is not reached. When the exchange does not open, 13 is
    // passed over and the run goes on to 14.
    const struct {
        const char* what;
        const char* refused;
        std::vector<std::string> deleted;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a refused recall",
         "f_Entry_UnloadDoc_",
         {"11", "12"},
         {std::string(kTitle) + " | Отозвать выбранные строки документа из главной книги?",
          std::string(kTitle) + " | Не отозваны строки документа: 13", std::string(kTitle) + " | Операция завершена."}},
        {"no exchange",
         "f_Entry_InitTermExchange_",
         {"11", "12", "14"},
         {std::string(kTitle) + " | Отозвать выбранные строки документа из главной книги?",
          std::string(kTitle) + " | Операция завершена."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the fixture by hand between the cases, because a refusal, the recorded calls
        // and the box texts of the first would otherwise reach into the second.
        TearDown();
        SetUp();
        Postings().exchange().Refuse(c.refused);
        network::DistrRowFilter filter{};
        Answer({maltorn::kAnswerYes});
        EXPECT_EQ(Call<routines::f_UnpostDistrRows_>(kDistribution, kOwnNetCode, &filter, 0), 0);
        EXPECT_EQ(Posted(), std::vector<std::string>{"13"});
        std::vector<std::string> deleted;
        // The row is the last argument of the recorded call. The text after the last space is
        // taken without the closing bracket, so "11)" gives "11".
        for (const std::string& call : CallsOf("PELDOR.f_Entry_Delete_(335, 1, "))
            deleted.push_back(call.substr(call.rfind(' ') + 1, call.size() - call.rfind(' ') - 2));
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// The editor keeps the postings of row 13, posted before, which go to the ledger again.
TEST_F(DistributionPostingTest, OneRowPostsItsSavedSumOnTheFirstOfJanuary) {
    host::AddStoragePlace(2, kPlace, 0x10);
    Execute(
        "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm, Prw_Note) VALUES"
        " (335, 1, 13, 0, 1, 30, 'KSH_SUMRSP')");
    int64_t posted = 0;
    Answer({maltorn::kAnswerYes});
    // Row 0 is not stored, so there is no saved sum. The typed 5.00 does not stand in for it, and
    // the row is refused as one with a zero sum.
    EXPECT_EQ(Call<routines::f_PostDistrRow_>(kDistribution, int64_t{0}, 7, int64_t{5'000'000}, 0, &posted), 0);
    EXPECT_EQ(BoxTexts().back(),
              std::string(kTitle) + " | Проведение строки с нулевой суммой не может быть выполнено!");

    // The scripted 1 is the editor's result, and the routine passes it on as its own answer.
    Postings().ScriptEditor({1});
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostDistrRow_>(kDistribution, int64_t{13}, 7, int64_t{999'000'000}, 0, &posted), 1);
    EXPECT_EQ(posted, 30'000'000) << "the typed sum the user did not save is not posted";
    ASSERT_TRUE(Postings().lastEditorCall().has_value());
    EXPECT_EQ(Postings().lastEditorCall()->mode, 3u);
    // The operation kind reaches the editor unchanged from the third argument of the call.
    EXPECT_EQ(Postings().lastEditorCall()->operationKind, 7);
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Block(saved->record), "335/13/1/40");
    // The distribution is dated 10 March 2026; the block takes the first of January of that year.
    EXPECT_EQ(static_cast<int>(saved->record.date), static_cast<int>(values::MakeDate(1, 1, 2026)));
    // The batch names the template variable KSH_SUMRSP here, while the posting through the editor
    // names pSumPrw.
    EXPECT_EQ(saved->sumField, "pSumPrw");
    EXPECT_EQ(saved->sum, 30'000'000);

    // No answer is queued for the call below, and the unchanged count shows that neither a
    // question nor a closing message came up.
    const size_t shown = BoxTexts().size();
    Postings().ScriptEditor({0});
    EXPECT_EQ(Call<routines::f_PostDistrRow_>(kDistribution, int64_t{11}, 7, int64_t{0}, 1, &posted), 0);
    EXPECT_EQ(BoxTexts().size(), shown) << "a mode skips the question";
    EXPECT_EQ(Postings().lastEditorCall()->mode, 0u);
    EXPECT_EQ(Host().systemInfo().site, kUserSite);
}

}  // namespace
}  // namespace velta::test

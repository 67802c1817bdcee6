// The distribution headers: saved new and edited, deleted with their rows after the user's yes and
// refused when approved or with a row paid or posted, found by number in the year and net code, the
// duplicate-number test, the paid test, and the opening of the rows, which stores only the refreshed
// estimate link.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/linker.h"
#include "core/loader.h"
#include "estimates/exports.h"
#include "kavune/window_library.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "peldor/postings.h"
#include "routines_exports.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/numbering.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;
using decl::maltorn::kAnswerNo;
using decl::maltorn::kAnswerYes;
using storage::testing::Channel;
using storage::testing::ChildProcess;

// Seeded headers 1 and 2 carry this code and header 3 carries 64, so a look-up that ignored the
// net code would also meet header 3.
constexpr int32_t kOwnNetCode = 63;

// The recorders are globals because the linker replacements are plain functions with nowhere to
// keep state. Begin empties them, since globals outlive a single test.
std::vector<std::string> g_numbers;
// Takes the place of BRISEL's s_DeleteDocNumber_ and records its arguments in the order received,
// so kind 335, record 901 and a date give "335 901 <date>". It returns 1 to the deletion that
// calls it.
int GiveNumberBack(int kind, int64_t record, uint16_t date) {
    g_numbers.push_back(std::to_string(kind) + " " + std::to_string(record) + " " + std::to_string(date));
    return 1;
}
std::vector<std::string> g_builds;
// Takes the place of Tervane's f_BuildTmpD_, so opening the rows builds nothing and leaves just a
// trace: "1 3 2026" is document 1, type 3, year 2026.
void BuildWorkingRows(int32_t document, uint8_t type, int16_t year) {
    g_builds.push_back(std::to_string(document) + " " + std::to_string(type) + " " + std::to_string(year));
}

// Value initialisation leaves the fields not set here, such as cmt, fond and rcdNmr, empty or
// zero, and tests that need them fill them in afterwards. A record number of 0 stands for a header
// not yet stored. The number must fit header.num together with its terminator.
network::DistrRecord Header(int32_t rcd, const char* number, uint16_t date, int8_t state) {
    network::DistrRecord header{};
    header.rcd = rcd;
    std::strcpy(header.num, number);
    header.dt = date;
    header.stt = state;
    header.krk = kOwnNetCode;
    header.bjt = 1;
    return header;
}

// Headers 1 ("12", rows 11 to 13, row 11 paid) and 2 ("13", approved) of the own net code in March
// 2026, header 3 ("12") of another fund manager; the main plan 5 of 2026 for the general fund of
// the state budget.
class DistributionsTest : public MolvexTest {
protected:
    void SetUp() override { Begin(); }
    // Kept apart from SetUp so that a derived fixture can run it later. The routines start first
    // because the replacements go through the host's linker, and both replacements are in place
    // before a test makes its first call.
    void Begin() {
        StartRoutines();
        g_numbers.clear();
        g_builds.clear();
        Host().linker().HostModule("BRISEL").Replace<decl::brisel::s_DeleteDocNumber_>(GiveNumberBack);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_BuildTmpD_>(BuildWorkingRows);
        Seed();
    }
    // Header 1 is partly paid: row 11 (100) has flow document 700, row 12 has a zero sum and row
    // 13 (50) has no document. Plan 4 matches plan 5 in year, fund and budget but has
    // Tervane_GlPlan 0, so a link to 5 proves that the main plan was chosen and not the first
    // match.
    void Seed() {
        Execute(
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_Cmt, Distr_Stt, Distr_KRK, Distr_RcdNmr,"
            " Distr_Fond, Distr_Bjt, Distr_KshRcd) VALUES (1, '12', '2026-03-10', 'first', 0, 63, 901, 0, 1, 0),"
            " (2, '13', '2026-03-10', '', 1, 63, 902, 0, 1, 0), (3, '12', '2026-03-10', '', 0, 64, 903, 0, 1, 0);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_Sum) VALUES (11, 1, 100), (12, 1, 0),"
            " (13, 1, 50), (21, 2, 10);"
            "INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd, FlwDstr_Mot) VALUES"
            " (1, 11, 700, 0);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
            " Tervane_GlPlan, Tervane_OrPlan) VALUES (4, 2026, 0, 0, 0, 1, 0, 1), (5, 2026, 0, 0, 0, 1, 1, 0)");
    }
    // Each header becomes one string with its seven columns joined by "|". The order by record
    // number makes element 0 header 1 as long as that header exists.
    std::vector<std::string> Headers() {
        return Rows(
            "SELECT Distr_Rcd, Distr_Num, Distr_Stt, Distr_KRK, Distr_RcdNmr, Distr_KshRcd, Distr_Cmt FROM"
            " KshDistr ORDER BY Distr_Rcd",
            7);
    }
    std::vector<std::string> RowsOf(int32_t header) {
        return Rows(
            "SELECT DstrDet_Rcd FROM KshDstrDet WHERE DstrDet_DstrRcd = " + std::to_string(header) + " ORDER BY 1", 1);
    }
    // Turns each protocol entry into "action docType record text", so a whole audit trail can be
    // compared at once.
    std::vector<std::string> Audit() {
        std::vector<std::string> records;
        for (const auto& record : Host().windowLibrary().protocol())
            records.push_back(std::to_string(record.action) + " " + std::to_string(record.docType) + " " +
                              std::to_string(record.record) + " " + record.text);
        return records;
    }
};

// A new header and an edit treat the passed fields differently: state 1 is replaced by 0 for the
// new header but stored as given for the edit.
TEST_F(DistributionsTest, SavingANewHeaderGivesItStateZeroTheOwnNetCodeAndARecord) {
    network::DistrRecord header = Header(0, "14", values::MakeDate(11, 3, 2026), 1);
    // A net code other than the own one, to show that the save stores its third argument, 63, and
    // not the header's field.
    header.krk = 99;
    header.rcdNmr = 904;
    std::strcpy(header.cmt, "new");
    const int32_t record = Call<routines::f_SaveDistr_>(true, &header, kOwnNetCode);
    // Records 1 to 3 are seeded, so a new one must be higher. The test stops here on failure
    // because the next query is built from this number.
    ASSERT_GT(record, 3);
    EXPECT_EQ(Rows("SELECT Distr_Num, Distr_Stt, Distr_KRK, Distr_RcdNmr, Distr_Cmt FROM KshDistr WHERE Distr_Rcd = " +
                       std::to_string(record),
                   5),
              std::vector<std::string>{"14|0|63|904|new"});

    network::DistrRecord edited = Header(1, "15", values::MakeDate(10, 3, 2026), 1);
    // Differs from the stored 901, so the expected row shows that this field is ignored on an
    // edit.
    edited.rcdNmr = 999;
    std::strcpy(edited.cmt, "edited");
    EXPECT_EQ(Call<routines::f_SaveDistr_>(false, &edited, kOwnNetCode), 1);
    EXPECT_EQ(Headers()[0], "1|15|1|63|901|0|edited") << "an edit keeps the number's record";
}

// The number is checked again inside the save's transaction: one that another header of the day and
// net code took since the form checked it is refused, and nothing is written.
TEST_F(DistributionsTest, ASaveRefusesANumberTakenSinceTheFormCheckedIt) {
    const std::vector<std::string> before = Headers();
    // Header 1 already holds "12" on 10 March under net code 63. Header 3 holds it too, but under
    // 64.
    network::DistrRecord header = Header(0, "12", values::MakeDate(10, 3, 2026), 1);
    EXPECT_EQ(Call<routines::f_SaveDistr_>(true, &header, kOwnNetCode), 0);
    network::DistrRecord edited = Header(2, "12", values::MakeDate(10, 3, 2026), 1);
    // A refused edit still returns its own record number, 2, while a refused new header returns 0.
    // The refusal of an edit therefore shows in the unchanged rows and in the box, not in the
    // return value.
    EXPECT_EQ(Call<routines::f_SaveDistr_>(false, &edited, kOwnNetCode), 2);
    EXPECT_EQ(Headers(), before);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание! | Уже существует!", "Внимание! | Уже существует!"}));
}

// The approved state is tested before the question is asked, so those cases show one box and need
// no answer. Paid or posted rows are tested after the yes, so those cases show the question first
// and then the refusal.
TEST_F(DistributionsTest, DeletionAsksRefusesTheApprovedOrSettledAndGivesTheNumberBack) {
    const std::string march10 = std::to_string(values::MakeDate(10, 3, 2026));
    struct Case {
        const char* what;
        uint8_t language;
        int32_t header;
        // 0 means that no question is expected, and then no answer is queued.
        int answer;
        bool deleted;
        std::vector<std::string> boxes;
        // Changes the data just before its case runs. The change stays for the cases after it.
        std::function<void()> before = nullptr;
    } const cases[] = {
        {"approved", 1, 2, 0, false, {"Внимание! | Невозможно удалить утвержденную справку распределение!"}},
        {"approved, Ukrainian", 2, 2, 0, false, {"Увага! | Неможливо видалити ухвалену довідку розподілу!"}},
        {"declined", 1, 1, kAnswerNo, false, {"Внимание | Удалить распределение по смете и все её данные?"}},
        {"declined, third language", 3, 1, kAnswerNo, false, {"Увага | Видалити розподіл за кошторисом і всі її дані"}},
        // Row 11 is paid; then, its link gone, row 13 is posted.
        {"a row paid",
         1,
         1,
         kAnswerYes,
         false,
         {"Внимание | Удалить распределение по смете и все её данные?",
          "Внимание! | Распределение содержит оплаченные или проведенные в главную книгу строки.\r\nУдаление "
          "невозможно!"}},
        {"a row posted, Ukrainian",
         2,
         1,
         kAnswerYes,
         false,
         {"Увага | Видалити розподіл за кошторисом і всі її дані",
          "Увага! | Розподіл містить оплачені або проведені в головну книгу рядки.\r\nВидалення неможливе!"},
         [this] {
             // Without its flow link row 11 is no longer paid, which leaves the posting of row 13
             // as the one reason to refuse.
             Execute("DELETE FROM KshDistrInFlow");
             Host().postings().SetDocState(335, 1, 1, 13);
         }},
        {"agreed",
         1,
         1,
         kAnswerYes,
         true,
         {"Внимание | Удалить распределение по смете и все её данные?"},
         [this] { Host().postings().SetDocState(335, 1, 0, 13); }},
    };
    // The cases share one database and build on each other, so their order matters: "agreed" must
    // come last because it removes header 1, and it first resets the state of row 13 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        Host().systemInfo().language = c.language;
        // The box list grows over the whole test. The count taken here marks where the boxes of
        // this case begin.
        const size_t shown = BoxTexts().size();
        if (c.answer != 0) Host().boxes().PushAnswer(c.answer);
        EXPECT_EQ(Call<routines::f_DeleteDistribution_>(c.header), c.deleted);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()), c.boxes);
    }
    EXPECT_EQ(Rows("SELECT Distr_Rcd FROM KshDistr ORDER BY 1", 1), (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(RowsOf(1).empty()) << "the rows go with the header";
    EXPECT_EQ(RowsOf(2), std::vector<std::string>{"21"});
    // One entry for the whole loop, so the refused and declined cases gave no number back. The
    // record passed is 901, the header's Distr_RcdNmr, and not its own number 1.
    EXPECT_EQ(g_numbers, std::vector<std::string>{"335 901 " + march10});
    EXPECT_EQ(Audit(), std::vector<std::string>{"30 730 1 12 от 10.03.2026"});
}

TEST_F(DistributionsTest, ANumberIsFoundInTheDatesYearUnderTheOwnNetCodeOnly) {
    // The last day of 2025 puts number 7 right at the year's edge: a date in June 2025 finds it
    // and 1 January 2026 does not.
    Execute("INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK) VALUES (4, '7', '2025-12-31', 63)");
    // The date counts by its year alone: 1 January and 31 December 2026 both reach headers of 10
    // March. The net code parts the two headers numbered 12, giving 1 for code 63 and 3 for code
    // 64, and 0 means that nothing was found.
    const struct {
        int32_t number;
        uint16_t date;
        int32_t netCode;
        int32_t found;
    } cases[] = {
        {12, values::MakeDate(1, 1, 2026), kOwnNetCode, 1}, {12, values::MakeDate(31, 12, 2026), 64, 3},
        {12, values::MakeDate(1, 6, 2025), kOwnNetCode, 0}, {7, values::MakeDate(1, 6, 2025), kOwnNetCode, 4},
        {7, values::MakeDate(1, 1, 2026), kOwnNetCode, 0},  {13, values::MakeDate(5, 5, 2026), 65, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call<routines::f_FindDistrByNumber_>(c.number, c.date, c.netCode), c.found)
            << c.number << " " << c.date << " " << c.netCode;
}

TEST_F(DistributionsTest, TheDuplicateNumberIsReadAsADecimalOnTheSameDateAndNetCode) {
    const uint16_t march10 = values::MakeDate(10, 3, 2026);
    // "012" and "12 bis" both read as 12 and meet header 1. Header 1 itself gives 0 because its
    // own record is left out, and header 3, with the same number and date, has net code 64.
    const struct {
        network::DistrRecord header;
        uint8_t duplicate;
    } cases[] = {
        {Header(0, "012", march10, 0), 1}, {Header(0, "12 bis", march10, 0), 1},
        {Header(1, "12", march10, 0), 0},  {Header(0, "12", values::MakeDate(11, 3, 2026), 0), 0},
        {Header(0, "14", march10, 0), 0},  {Header(0, "x", march10, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call<routines::f_TestDupDistr_>(&c.header), c.duplicate) << c.header.num << " " << c.header.rcd;
    // The same "x" gave 0 in the table above because no stored number was 0 then.
    Execute("UPDATE KshDistr SET Distr_Num = '0' WHERE Distr_Rcd = 2");
    const network::DistrRecord noDigits = Header(0, "x", march10, 0);
    EXPECT_EQ(Call<routines::f_TestDupDistr_>(&noDigits), 1) << "a number without digits reads as 0";
}

// Header 1 goes from unpaid to paid through row 13 alone, as row 11 has its document from the
// seed.
TEST_F(DistributionsTest, AHeaderIsPaidWhenEveryRowWithASumHasAFlowDocument) {
    EXPECT_EQ(Call<routines::f_DistrPaid_>(int32_t{1}), 0) << "row 13 lacks its document";
    Execute("INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (2, 13, 701)");
    EXPECT_EQ(Call<routines::f_DistrPaid_>(int32_t{1}), 1) << "the zero row 12 needs none";
    // Row 21 is the one row of header 2. With its sum at zero no unpaid row remains, yet the
    // answer must still be 0.
    Execute("UPDATE KshDstrDet SET DstrDet_Sum = 0 WHERE DstrDet_DstrRcd = 2");
    EXPECT_EQ(Call<routines::f_DistrPaid_>(int32_t{2}), 0) << "a header without a row with a sum";
}

// Station 2 approves header 1 under its lock after station 1's grid read it in state 0.
int ApproveAsStation2(host::HostConfig config, const Channel& parent) {
    // The station number must be set before the host is built from this configuration.
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.loader().Load("TestMolvexRoutines") != 1) return 1;
    // The routine is looked up by name because this function runs outside the fixture and has no
    // Call.
    auto save =
        reinterpret_cast<routines::f_SaveDistr_::Signature*>(host.linker().Find("TestMolvexRoutines", "f_SaveDistr_"));
    network::DistrRecord approved = Header(1, "12", values::MakeDate(10, 3, 2026), 1);
    // An edit stores the passed comment, so without this line the approval itself would blank
    // "first" and the parent's last check would fail.
    std::strcpy(approved.cmt, "first");
    approved.fond = 0;
    parent.Send(save(false, &approved, kOwnNetCode));
    return 0;
}

// The second station is forked before this one opens its database.
class TwoStationsTest : public DistributionsTest {
protected:
    // Replaces the base set-up with nothing, so a test of this class must call Begin itself before
    // it uses the host or the tables.
    void SetUp() override {}
};

TEST_F(TwoStationsTest, OpeningTheRowsStoresOnlyTheRefreshedEstimate) {
    ChildProcess station2([config = TestConfig()](const Channel& parent) { return ApproveAsStation2(config, parent); });
    Begin();
    // A stale copy: state 0 and an empty comment, as the grid would still hold them after station
    // 2 has approved the header.
    const network::DistrRecord shown = Header(1, "12", values::MakeDate(10, 3, 2026), 0);
    // The value carries no meaning; it releases the child once the seed is stored. The reply is
    // the saved record number, 1, and waiting for the child's end makes sure that its work is over
    // before the rows are opened.
    station2.channel().Send(1);
    ASSERT_EQ(station2.channel().Receive(), 1);
    ASSERT_EQ(station2.Wait(), 0);

    Script().Press(60445);  // the close request ends the row window with OK
    EXPECT_TRUE(Call<routines::f_OpenDistributionRows_>(&shown));
    // Writing back the whole shown record would have put the state back to 0 and emptied the
    // comment. The link goes from 0 to plan 5.
    EXPECT_EQ(Headers()[0], "1|12|1|63|901|5|first") << "the approval and the comment stay, the main plan is linked";
    EXPECT_EQ(g_builds, std::vector<std::string>{"1 3 2026"});
}

TEST_F(DistributionsTest, CheckedAndClosedHeadersOpenTheirRowsWithoutTheEstimateLookUp) {
    for (int8_t state : {int8_t{2}, int8_t{3}}) {
        // The seed has no plan for fund 1, so a look-up could find nothing. That makes the empty
        // box list and the unchanged link 0 below telling.
        Execute("UPDATE KshDistr SET Distr_Stt = " + std::to_string(state) + ", Distr_Fond = 1 WHERE Distr_Rcd = 1");
        network::DistrRecord shown = Header(1, "12", values::MakeDate(10, 3, 2026), state);
        shown.fond = 1;
        Script().Press(kEventCancel);
        EXPECT_FALSE(Call<routines::f_OpenDistributionRows_>(&shown));
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << "no estimate of the special fund was looked for";
    EXPECT_EQ(Headers()[0], "1|12|3|63|901|0|first");
    // One build for each state, although both windows were cancelled: the working rows are built
    // before the user decides.
    EXPECT_EQ(g_builds.size(), 2u);
}

}  // namespace
}  // namespace velta::test

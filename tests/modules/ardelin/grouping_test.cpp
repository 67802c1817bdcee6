// Grouping the commitments of one contract under a head: what the head takes over, the checks that
// refuse, and a failure that takes the whole group back.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "maltorn/boxes.h"
#include "routines_exports.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace test_ardelin_routines = decl::test_ardelin_routines;
using Texts = std::vector<std::string>;

// Checks that grouping either carries a whole group over to its head or leaves the database as it
// was. Each test seeds three commitments of one contract, queues the answers to the questions,
// calls Group with the marked records and then compares rows, boxes, audit and the remaining
// marks. State gathers the rows of the five tables concerned into one list, so that refusals and
// failures can be checked by a single comparison with the list taken before the call. The tests
// that loop over cases restart and reseed for each one, because a successful grouping changes the
// very rows that the next case starts from.
constexpr int32_t kHead = 100, kP = 200, kQ = 300;
using decl::maltorn::kAnswerNo;
using decl::maltorn::kAnswerYes;

// H (register of 03.02.2026) and P, Q (05.02.2026) of contract "Д-17"; P's obligation 7 has lines
// on both of P's KEKV; card 8801 holds 240.00 of H and 160.00 of P.
class GroupingTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
    // Register 3, of 01.02, is used by no commitment at first; it is there so that a case can move
    // a member to a date before the head's. The language is a parameter because questions and
    // audit texts depend on it.
    void StartAndSeed(uint8_t language = 1) {
        Start(language, "TestArdelinRoutines");
        Database().Execute(
            "INSERT INTO RubD2 (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) VALUES "
            "(1, 3, 2026, '2026-02-03', 1), (2, 3, 2026, '2026-02-05', 2), (3, 3, 2026, '2026-02-01', 3);"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (40, '2282', 'Подготовка'), "
            "(41, '2273', 'Электроэнергия');"
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_DtRub, RubRec_DcCd, RubRec_DcSm, RubRec_CdDoc, "
            "RubRec_Grp, RubRec_GrpHd, RubRec_FlgCls) VALUES (100, 1, '2026-02-03', 'Д-17', 240, 35, 0, 0, 0), "
            "(200, 2, '2026-02-05', 'Д-17', 160, 35, 0, 0, 0), (300, 2, '2026-02-05', 'Д-17', 90, 35, 0, 0, 0);"
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_Year, RubKEK_DRcd, "
            "RubKEK_RcdOU, RubKEK_Otz, RubKEK_KEKSm, RubKEK_OwP) VALUES (10, 100, 40, 2, 2026, 1, 3, 0, 240, 0), "
            "(20, 200, 40, 4, 2026, 2, 3, 0, 110, 25), (21, 200, 41, 5, 2026, 2, 3, 0, 50, 0), "
            "(30, 300, 41, 6, 2026, 2, 3, 0, 90, 0);"
            "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd, RubFin_Dt) VALUES (7, 200, '2026-02-06');"
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_RecRcd, RubFKEK_KEKRcd, RubFKEK_RKRcd) VALUES "
            "(70, 7, 200, 40, 20), (71, 7, 200, 41, 21);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
            "(35, 100, 0, 8801, 240), (35, 200, 0, 8801, 160);"
            "INSERT INTO SDoc (SDoc_Rcd, SDoc_NmShort) VALUES (35, 'Юр.обязательство')");
    }
    // The head is passed apart from the marks, so a test can name a head that is not itself among
    // the marked records.
    int Group(const std::vector<int32_t>& marked, int32_t head = kHead) {
        Host().transcript().Clear();
        return Call<test_ardelin_routines::f_Group_>(head, marked.data(), static_cast<int>(marked.size()));
    }
    // The size of the marker set. It tells a finished grouping, which empties the set, from a
    // failed one, which keeps it.
    int Marks() { return Call<decl::quentar::s_SizeMarker_>(uint32_t{1704}, 1); }
    // Everything a grouping writes, for comparing before and after.
    Texts State() {
        // Each query orders its rows, so two lists differ only when the data does.
        Texts state =
            Rows("SELECT RubRec_Rcd, RubRec_DcSm, RubRec_Grp, RubRec_GrpHd, RubRec_FlgCls FROM RubRec ORDER BY 1", 5);
        for (const Texts& part :
             {Rows("SELECT RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_DRcd, RubKEK_Otz, RubKEK_KEKSm, "
                   "RubKEK_OwP FROM RubKEKV ORDER BY 1, 2",
                   7),
              Rows("SELECT RubFin_Rcd, RubFin_RecRcd FROM RubFin ORDER BY 1", 2),
              Rows("SELECT RubFKEK_Rcd, RubFKEK_RecRcd, RubFKEK_RKRcd FROM RubFKEK ORDER BY 1", 3),
              Rows("SELECT FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl ORDER BY 1, 2", 3)})
            state.insert(state.end(), part.begin(), part.end());
        return state;
    }
};

TEST_F(GroupingTest, TheHeadTakesOverTheSumsLinesObligationsAndAnalyticsOfItsGroup) {
    struct Case {
        uint8_t language;
        const char* question;
        const char* dated;
        const char* merged;
    } const cases[] = {{1, "Сообщение | Отметить 3 записей?", "от", "объединено в "},
                       {2, "Повідомлення | Позначити 3 записів?", "від", "об'єднано в "}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.dated);
        TearDown();
        StartAndSeed(test.language);
        // The one question asked is how many records to mark; without Yes nothing would be
        // grouped.
        Host().boxes().PushAnswer(kAnswerYes);
        EXPECT_EQ(Group({kHead, kP, kQ}), 1);
        EXPECT_EQ(BoxTexts(), Texts{test.question});
        // The head's sum becomes 240 + 160 + 90 = 490. The members keep their own sums and refer
        // to the head through RubRec_Grp, with RubRec_FlgCls set.
        EXPECT_EQ(
            Rows("SELECT RubRec_Rcd, RubRec_DcSm, RubRec_Grp, RubRec_GrpHd, RubRec_FlgCls FROM RubRec ORDER BY 1", 5),
            (Texts{"100|490.00|0|1|0", "200|160.00|100|0|1", "300|90.00|100|0|1"}));
        // The head ends with one line per KEKV: 240 + 110 = 350 on 40 and 50 + 90 = 140 on 41, the
        // second being new to it. Each takes the highest number among its sources, 4 and 6, and
        // the head's register 1. The members' lines stay as they were.
        EXPECT_EQ(Rows("SELECT RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_DRcd, RubKEK_KEKSm, RubKEK_OwP "
                       "FROM RubKEKV ORDER BY 1, 2",
                       6),
                  (Texts{"100|40|4|1|350.00|25.00", "100|41|6|1|140.00|0.00", "200|40|4|2|110.00|25.00",
                         "200|41|5|2|50.00|0.00", "300|41|6|2|90.00|0.00"}));
        EXPECT_EQ(Rows("SELECT RubFin_RecRcd FROM RubFin", 1), Texts{"100"});
        // Each obligation line points at the head's new line of its KEKV.
        EXPECT_EQ(Rows("SELECT f.RubFKEK_Rcd, f.RubFKEK_RecRcd, k.RubKEK_RecRcd, k.RubKEK_KEKRcd FROM RubFKEK f "
                       "LEFT JOIN RubKEKV k ON k.RubKEK_Rcd = f.RubFKEK_RKRcd ORDER BY 1",
                       4),
                  (Texts{"70|100|100|40", "71|100|100|41"}));
        // Card 8801 adds up on the head, 240 + 160 = 400, while P's own 160 stays in place.
        EXPECT_EQ(Rows("SELECT FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl ORDER BY 1", 3),
                  (Texts{"100|8801|400.00", "200|8801|160.00"}));
        EXPECT_EQ(Marks(), 0);
        Texts audit;
        for (int32_t member : {kHead, kP, kQ}) {
            const std::string date = member == kHead ? "03.02.2026" : "05.02.2026";
            // The merged word ends with a space and the next piece begins with one, so the
            // expected text has two spaces there. The document name comes from SDoc and stays the
            // same in both languages.
            const std::string text = std::string("Юр.обязательство №Д-17 ") + test.dated + " " + date + " " +
                                     test.merged + " Юр.обязательство №Д-17 " + test.dated + " 03.02.2026";
            // Each commitment leaves two entries, 28 and then 31, with the same text, and the head
            // is recorded as well as its members.
            for (const char* action : {"28", "31"})
                audit.push_back(std::string(action) + " 401 " + std::to_string(member) + " " + text);
        }
        EXPECT_EQ(Audit(), audit);
    }
}

TEST_F(GroupingTest, ARefusedGroupChangesNothing) {
    // This box is expected both when the head was never marked and when the user agrees to leave
    // it out because of its own withdrawn line.
    const std::string head = "Внимание! | Не выбрано группирующее обязательство.";
    const std::string withdrawn = "Сообщение | По КЭКР 2273 есть отзыв. Исключить обязательство из группы?";
    // The answers are listed in the order of the questions. The case with one mark has none, as it
    // must end before anything is asked.
    struct Case {
        const char* name;
        const char* change;
        std::vector<int32_t> marked;
        std::vector<int> answers;
        Texts boxes;
    } const cases[] = {
        {"head unmarked", "", {kP, kQ}, {kAnswerYes}, {"Сообщение | Отметить 2 записей?", head}},
        {"earlier member",
         "UPDATE RubRec SET RubRec_DRcd = 3 WHERE RubRec_Rcd = 300",
         {kHead, kP, kQ},
         {kAnswerYes},
         {"Сообщение | Отметить 3 записей?",
          "Внимание! | Дата группирующего юридического обязательства должна быть наименьшей."}},
        {"member of another group",
         "UPDATE RubRec SET RubRec_Grp = 900 WHERE RubRec_Rcd = 300",
         {kHead, kP, kQ},
         {kAnswerYes},
         {"Сообщение | Отметить 3 записей?",
          "Внимание! | Нельзя выполнить объединение, так как некоторое из обязательств \r\nуже используется в "
          "другой группе."}},
        {"another head",
         "UPDATE RubRec SET RubRec_GrpHd = 1 WHERE RubRec_Rcd = 300",
         {kHead, kP, kQ},
         {kAnswerYes},
         {"Сообщение | Отметить 3 записей?",
          "Внимание! | Нельзя выполнить объединение, так как некоторое из обязательств \r\nуже используется в "
          "другой группе."}},
        {"another number",
         "UPDATE RubRec SET RubRec_DcCd = 'Д-18' WHERE RubRec_Rcd = 300",
         {kHead, kP, kQ},
         {kAnswerYes},
         {"Сообщение | Отметить 3 записей?",
          "Сообщение | Номер документа-основания не совпадает с номером группирующего обязательства"}},
        {"withdrawn line kept",
         "UPDATE RubKEKV SET RubKEK_Otz = 1 WHERE RubKEK_Rcd = 30",
         {kHead, kP, kQ},
         {kAnswerYes, kAnswerNo},
         {"Сообщение | Отметить 3 записей?", withdrawn}},
        {"withdrawn line leaves the head out",
         "UPDATE RubKEKV SET RubKEK_Otz = 1, RubKEK_KEKRcd = 41 WHERE RubKEK_Rcd = 10",
         {kHead, kP, kQ},
         {kAnswerYes, kAnswerYes},
         {"Сообщение | Отметить 3 записей?", withdrawn, head}},
        {"withdrawn line leaves the head alone",
         "UPDATE RubKEKV SET RubKEK_Otz = 1 WHERE RubKEK_Rcd = 30",
         {kHead, kQ},
         {kAnswerYes, kAnswerYes},
         {"Сообщение | Отметить 2 записей?", withdrawn}},
        {"question answered no", "", {kHead, kP, kQ}, {kAnswerNo}, {"Сообщение | Отметить 3 записей?"}},
        {"one mark", "", {kHead}, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        StartAndSeed();
        if (*test.change != '\0') Database().Execute(test.change);
        // Taken after the case's own change, so the comparison shows only what the grouping did.
        const Texts before = State();
        for (int answer : test.answers) Host().boxes().PushAnswer(answer);
        // The case where only the head remains is refused with 0 as well, though no box follows
        // the second question.
        EXPECT_EQ(Group(test.marked), 0);
        EXPECT_EQ(BoxTexts(), test.boxes);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Audit(), Texts{});
    }
}

TEST_F(GroupingTest, AMemberWithAWithdrawnLineIsLeftOutWhenTheUserAgrees) {
    StartAndSeed();
    Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 1 WHERE RubKEK_Rcd = 30");
    Host().boxes().PushAnswer(kAnswerYes);
    // The first Yes accepts the marking, this one agrees to leave Q out.
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Group({kHead, kP, kQ}), 1);
    // The head gets 240 + 160 = 400 without Q's 90, and Q's row is untouched, so it is free for
    // another group.
    EXPECT_EQ(Rows("SELECT RubRec_Rcd, RubRec_DcSm, RubRec_Grp, RubRec_GrpHd, RubRec_FlgCls FROM RubRec ORDER BY 1", 5),
              (Texts{"100|400.00|0|1|0", "200|160.00|100|0|1", "300|90.00|0|0|0"}));
    // Two entries each for the head and P, none for Q.
    EXPECT_EQ(Audit().size(), 4u);
}

// Whatever fails first (a statement, a line, the analytics, a row, the commit) takes back all that the
// group wrote before it and is told once: a statement by its own box with its reason, the others by
// the box that nothing was saved; no audit is written and the marks stay for another try.
TEST_F(GroupingTest, AFailureTakesTheWholeGroupBackAndIsTold) {
    // The cases follow the writes from the obligations to the commit. The triggers on inserting
    // and deleting RubKEKV rows both fire because the head's lines are replaced, not updated in
    // place.
    struct Case {
        const char* name;
        const char* trigger;    // null: the commit fails
        const char* statement;  // the failing statement, told by its own box; null: the others
    } const cases[] = {
        {"obligations", "BEFORE UPDATE ON RubFin", "RubFinSQL"},
        {"obligation lines", "BEFORE UPDATE OF RubFKEK_RKRcd ON RubFKEK", "RubFRKSQL"},
        {"a KEKV line", "BEFORE INSERT ON RubKEKV", nullptr},
        {"the head's old lines", "BEFORE DELETE ON RubKEKV", nullptr},
        {"the analytics", "BEFORE INSERT ON FinAnl", nullptr},
        {"the last member's row", "BEFORE UPDATE ON RubRec WHEN NEW.RubRec_Rcd = 300", nullptr},
        {"the head's sum", "BEFORE UPDATE ON RubRec WHEN NEW.RubRec_GrpHd = 1", nullptr},
        {"the commit", nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        StartAndSeed();
        const Texts before = State();
        // A trigger that raises ABORT makes the chosen statement fail with the text "refused".
        // With no trigger, a commit hook that returns 1 makes SQLite turn the commit into a
        // rollback, so each write succeeds and only the end fails.
        if (test.trigger != nullptr)
            Database().Execute(std::string("CREATE TEMP TRIGGER refused ") + test.trigger +
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        else
            sqlite3_commit_hook(
                Database().Handle(), [](void*) { return 1; }, nullptr);
        // The question is answered Yes, so the grouping gets as far as writing.
        Host().boxes().PushAnswer(kAnswerYes);
        EXPECT_EQ(Group({kHead, kP, kQ}), 0);
        const Texts boxes = BoxTexts();
        // Stops here if no box came, since back() on an empty list is undefined.
        ASSERT_FALSE(boxes.empty());
        if (test.statement != nullptr) {
            ASSERT_EQ(boxes.size(), 2U) << "the question, then the statement's box alone";
            // The run time's box ends with where it was raised.
            EXPECT_TRUE(boxes.back().starts_with("Error | SQL statement " + std::string(test.statement) +
                                                 " failed:\nrefused\n\n"))
                << boxes.back();
        } else {
            EXPECT_EQ(boxes.back(), "Ошибка | Изменения не сохранены.");
        }
        // The hook must go before anything else is committed on this connection, or that would be
        // rolled back too. Clearing it when none was set changes nothing.
        sqlite3_commit_hook(Database().Handle(), nullptr, nullptr);
        if (test.trigger != nullptr) Database().Execute("DROP TRIGGER refused");
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Audit(), Texts{});
        // All three marks remain, so the user can start the same group again without marking it
        // anew.
        EXPECT_EQ(Marks(), 3);
    }
}

}  // namespace
}  // namespace velta::test

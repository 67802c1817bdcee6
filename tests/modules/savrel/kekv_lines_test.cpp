// The KEKV lines of a legal commitment in its editor: the numbers of new lines and the checks a line
// passes before the line dialog takes it, through the test module that carries Savrel's routines.
#include <cstdio>
#include <string>
#include <vector>

#include "savrel_fixture.h"

namespace velta::test {
namespace {

namespace ob = obligations;

// A line of tmKEKV as the editor holds it.
struct EditorLine {
    // 0 stands for a line that was never stored. The tests use 900 for the one line that has a row
    // in RubKEKV.
    int32_t rcd;
    const char* code;
    int32_t kekv;
    int16_t number;
    // Nonzero marks a withdrawal, a line that takes back part of a stored base line. The base line
    // is named by the number, so a withdrawal's number is not a number of its own.
    int16_t withdrawal;
    // Sums are given in hundredths and scaled by kMicro / 100 when they enter the records, so
    // 90000 becomes 900 * kMicro.
    int64_t cents;
    int8_t erased = 0;
};

class KekvLinesTest : public SavrelTest {
protected:
    void SetUp() override { Arrange(); }
    // SetUp runs once per TEST_F, so a loop over cases calls this to drop the rows and editor
    // state the previous case left behind.
    void Restart() {
        TearDown();
        Arrange();
    }
    // Commitment 100 of register day 70 (organisation 5, 2026) with its stored line 900 (KEKV 40,
    // " 2210", number 1) and the day current.
    void Arrange() {
        StartRoutines();
        SeedCommitment();
        Database().Execute(
            "DELETE FROM RubKEKV WHERE RubKEK_Rcd = 901;"
            "UPDATE RubKEKV SET RubKEK_DRcd = 70, RubKEK_Year = 2026, RubKEK_KEKSm = 900;"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (42, '2250', 'Командировки')");
        // The key field goes into the record buffer first, because the lookup below takes its
        // value from there.
        State().rubD->rcd = 70;
        Service().SelectIndex(State().rubDTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubDTable), 1);
    }
    // Replaces the editor's table only; RubKEKV is untouched. The row inserted last stays current,
    // so a test that needs a new line has to step off it afterwards.
    void SetEditorLines(const std::vector<EditorLine>& lines) {
        Service().DeleteAll(State().lines);
        for (const EditorLine& line : lines) {
            ob::CommitmentKekvRecord& row = *State().line;
            // The buffer is shared by all inserts, so it is cleared to keep fields of the previous
            // line out of this one.
            row = {};
            row.rcd = line.rcd;
            std::snprintf(row.cd, sizeof row.cd, "%s", line.code);
            row.kekRcd = line.kekv;
            row.kekvNpp = line.number;
            row.otz = line.withdrawal;
            row.sm = line.cents * kMicro / 100;
            row.rest = row.sm;
            row.eraseFlg = line.erased;
            ASSERT_EQ(Service().Insert(State().lines), 1);
        }
    }
    // The buffer holds a new line: no row of tmKEKV is current.
    void NewLine(const EditorLine& line) {
        // Stepping past the row inserted last leaves none current, which is what tells the
        // routines that the buffer is a new line and not an edit of an existing one.
        Service().StepForward(State().lines);
        ob::CommitmentKekvRecord& row = *State().line;
        row = {};
        std::snprintf(row.cd, sizeof row.cd, "%s", line.code);
        row.kekRcd = line.kekv;
        row.kekvNpp = line.number;
        row.otz = line.withdrawal;
        // The sum goes into the dialog's field and not into the row, whose own sum stays zero. The
        // validation reads this field and may also reset it.
        Call<sr::f_KekvFields_>()->sum = line.cents * kMicro / 100;
    }
    // Every row of tmKEKV: record, code and erase mark.
    std::vector<std::string> EditorRows() {
        std::vector<std::string> rows;
        // Top places the cursor ahead of the first row, so the first Next reaches it. Erased rows
        // are still in the table and are listed too.
        Service().Top(State().lines);
        while (Service().Next(State().lines) != 0)
            rows.push_back(std::to_string(State().line->rcd) + "|" + State().line->cd + "|" +
                           std::to_string(State().line->eraseFlg));
        return rows;
    }
};

TEST_F(KekvLinesTest, ANewLineFollowsTheEditorsLastLineThatIsNoWithdrawalElseTheRegisterDay) {
    struct Case {
        const char* name;
        std::vector<EditorLine> editor;
        const char* stored;  // further stored lines
        int16_t next;
    };
    const Case cases[] = {
        {"lines 1, 2, 3 and a withdrawal 7",
         {{0, "2210", 40, 1, 0, 100},
          {0, "2240", 41, 2, 0, 100},
          {0, "2250", 42, 3, 0, 100},
          {0, "2260", 43, 7, 1, -10}},
         "",
         4},
        {"a line deleted in the editor does not count",
         {{0, "2210", 40, 1, 0, 100}, {0, "2240", 41, 8, 0, 100, 1}},
         "",
         2},
        {"only a withdrawal: the register day's largest number of a line that is no withdrawal",
         {{0, "2260", 43, 7, 1, -10}},
         "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_DRcd, RubKEK_KEKNpp, RubKEK_Otz) VALUES "
         "(902, 101, 70, 5, 0), (903, 101, 70, 9, 1), (904, 102, 71, 20, 0)",
         6},
        {"an empty breakdown", {}, "", 2},
        {"an empty breakdown on a day without lines", {}, "DELETE FROM RubKEKV", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Database().Execute(c.stored);
        SetEditorLines(c.editor);
        // Without this step the last inserted line would still be current and the result would be
        // 0, as in the check after the loop.
        Service().StepForward(State().lines);
        EXPECT_EQ(Call<sr::f_NextKekvNumber_>(), c.next);
    }
    // A line the dialog opened on keeps its own number.
    Restart();
    SetEditorLines({{0, "2210", 40, 1, 0, 100}});
    EXPECT_EQ(Call<sr::f_NextKekvNumber_>(), 0);
}

TEST_F(KekvLinesTest, ALineIsCheckedForItsCodeSumAndBaseLineInTurn) {
    struct Case {
        const char* name;
        uint8_t control;  // sRubNstRdCont
        EditorLine line;
        const char* stored;  // further stored lines
        int valid;
        const char* box;   // null: none
        int64_t sumAfter;  // cents
        const char* codeAfter;
        const char* focus;  // the dialog's control that gets the focus; null: none
    };
    // A base line that can be found by its number 6 but points to register day 99, which leads to
    // the message about the missing day and not the one about the missing line.
    const char* noDay =
        "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_DRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_Otz, "
        "RubKEK_RcdOU, RubKEK_Year) VALUES (905, 101, 99, 41, 6, 0, 5, 2026)";
    const Case cases[] = {
        {"a code the breakdown has",
         0,
         {0, " 2210", 40, 2, 0, 100},
         "",
         0,
         "Сообщение | Такой КЭКР уже есть в разноске",
         100,
         "",
         "window.SetFocus(0x6000015)"},
        {"a zero sum",
         0,
         {0, "2250", 42, 2, 0, 0},
         "",
         0,
         "Сообщение | Сумма разноски не может равняться нулю",
         0,
         "2250",
         nullptr},
        {"the undistributed rest", 1, {0, "2250", 42, 2, 0, 60000}, "", 1, nullptr, 60000, "2250", nullptr},
        {"above the undistributed rest",
         1,
         {0, "2250", 42, 2, 0, 60001},
         "",
         0,
         "Сообщение | Сумма превышает нераспределенный остаток документа",
         0,
         "2250",
         "window.SetFocus(0x6000017)"},
        {"a negative line", 1, {0, "2250", 42, 2, 0, -4000}, "", 1, nullptr, -4000, "2250", nullptr},
        {"above the rest without control", 0, {0, "2250", 42, 2, 0, 60001}, "", 1, nullptr, 60001, "2250", nullptr},
        {"a withdrawal without a base line",
         1,
         {0, "2210", 40, 5, 1, -1000},
         "",
         0,
         "Сообщение | Не найдена отзываемая строка",
         -1000,
         "2210",
         "window.SetFocus(0x6000014)"},
        {"a withdrawal whose base line lacks its day",
         1,
         {0, "2240", 41, 6, 1, -1000},
         noDay,
         0,
         "Сообщение | Не найден день реестра отзываемой строки",
         -1000,
         "2240",
         "window.SetFocus(0x6000014)"},
        {"a positive withdrawal",
         1,
         {0, "2210", 40, 1, 1, 1000},
         "",
         0,
         "Сообщение | Сумма отзыва должна быть отрицательной",
         1000,
         "2210",
         "window.SetFocus(0x6000017)"},
        {"a withdrawal of another KEKV",
         1,
         {0, "2240", 41, 1, 1, -1000},
         "",
         0,
         "Сообщение | КЭКР отзыва не совпадает с КЭКР отзываемой строки",
         -1000,
         "2240",
         "window.SetFocus(0x6000015)"},
        {"a withdrawal of its base line", 1, {0, "2210", 40, 1, 1, -1000}, "", 1, nullptr, -1000, "2210", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Database().Execute(c.stored);
        Call<sr::f_Cargo_>()->distributionControl = c.control;
        State().header->dcSm = 1500 * kMicro;
        SetEditorLines({{900, " 2210", 40, 1, 0, 90000}});
        NewLine(c.line);
        // Drops what the preparation recorded, so the boxes and focus calls compared below come
        // from the validation alone.
        Host().transcript().Clear();
        EXPECT_EQ(Call<sr::f_ValidateKekvLine_>(), c.valid);
        std::vector<std::string> focused;
        for (const std::string& call : Calls())
            if (call.starts_with("window.SetFocus(")) focused.push_back(call);
        // The whole list is compared, so a second focus call, or one in a case that expects none,
        // fails as well.
        EXPECT_EQ(focused, c.focus == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.focus});
        EXPECT_EQ(BoxTexts(), c.box == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(Call<sr::f_KekvFields_>()->sum, c.sumAfter * kMicro / 100);
        EXPECT_STREQ(State().line->cd, c.codeAfter);
    }
}

// A withdrawal line changes the document sum to its lines' sum; a line deleted in the editor is
// no longer part of it.
TEST_F(KekvLinesTest, TheDocumentSumBecomesTheSumOfTheLinesNotDeleted) {
    // 1500.00 is only a starting value to be overwritten: 900.00 - 40.00 gives 860.00, with the
    // erased 300.00 left out.
    State().header->dcSm = 1500 * kMicro;
    SetEditorLines({{900, " 2210", 40, 1, 0, 90000}, {0, "2240", 41, 2, 0, 30000, 1}, {0, "2250", 42, 3, 0, -4000}});
    Call<sr::f_RecalcDocSum_>();
    EXPECT_EQ(State().header->dcSm, 860 * kMicro);
}

// A code deleted in this edit comes back once the line passed its checks: a stored line keeps its
// record, one never stored makes room; a refused line leaves the deleted one deleted.
TEST_F(KekvLinesTest, ALineOfADeletedCodeRevivesItOnlyWhenTaken) {
    struct Case {
        const char* name;
        int64_t cents;
        std::vector<std::string> rows;
    };
    // When taken, 2210 loses its erase mark on record 900 and the unstored 2240 row disappears,
    // its place being left to the new line. 2250 is not entered again and stays erased. The zero
    // sum fails the check, so all three rows remain as they were.
    const Case cases[] = {
        {"taken", 1000, {"900| 2210|0", "0|2250|1"}},
        {"refused", 0, {"900| 2210|1", "0|2240|1", "0|2250|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetEditorLines(
            {{900, " 2210", 40, 1, 0, 90000, 1}, {0, "2240", 41, 2, 0, 100, 1}, {0, "2250", 42, 3, 0, 100, 1}});
        NewLine({0, " 2210", 40, 4, 0, c.cents});
        Call<sr::f_ValidateKekvLine_>();
        NewLine({0, "2240", 41, 4, 0, c.cents});
        Call<sr::f_ValidateKekvLine_>();
        EXPECT_EQ(EditorRows(), c.rows);
    }
}

}  // namespace
}  // namespace velta::test

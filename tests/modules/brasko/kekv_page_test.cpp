// The KEKV page of the obligation form: editing and deleting lines, the numbers of new lines, the
// line dialog's OK and the header lock.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

constexpr int kEditLine = 318, kDeleteLine = 60467, kHeaderLock = 343, kDialogStates = 60105;

class KekvPageTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
    }
    // Obligation 7 of 2 March 2026, register number 4, with line 20 of 100.00 on the commitment's
    // line 900, numbered 3.
    void SeedLine() {
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
        Database().Execute("UPDATE RubFKEK SET RubFKEK_RKRcd = 900, RubFKEK_KEKNpp = 3");
    }
    int Edit(uint8_t mode = 1) { return Call<brasko::f_RubFinEdtDoc_>(7, 0, mode, nullptr); }
    std::vector<std::string> Lines() {
        return Rows("SELECT RubFKEK_FinRcd, RubFKEK_KEKNpp, RubFKEK_Sm FROM RubFKEK ORDER BY RubFKEK_FinRcd, 2", 3);
    }
};

TEST_F(KekvPageTest, AnEditedLineTakesTheDialogsSumAndAnAbandonedEditChangesNothing) {
    struct Case {
        const char* name;
        int closeWith;
        const char* number;  // typed into the dialog unless null
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"confirmed", kEventOk, nullptr, {"7|3|80.00"}},
        {"confirmed with another number", kEventOk, "9", {"7|9|80.00"}},
        {"abandoned", kEventEsc, "9", {"7|3|100.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SeedLine();
        // An existing line keeps its KEKV: its line controls are hidden.
        Script().Press(kEditLine).Expect("line", "hidden").Expect("line-name", "hidden").Type("sum", "80");
        if (c.number != nullptr) Script().Type("number", c.number);
        Script().Press(c.closeWith).Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Lines(), c.lines);
    }
}

// The dialog shows the line's paid sum (nothing paid yet), its rest and its prepayment with the
// national currency's decimals; the typed paid sum and prepayment are kept.
TEST_F(KekvPageTest, TheLineDialogShowsAndKeepsThePaidRestAndPrepayment) {
    SeedLine();
    Database().Execute("UPDATE RubFKEK SET RubFKEK_OwP = 10");
    Script()
        .Press(kEditLine)
        .ExpectText("paid", "0.00")
        .ExpectText("rest", "100.00")
        .ExpectText("prepaid", "10.00")
        .Type("paid", "50")
        .Type("prepaid", "20")
        .Press(kEventOk)
        .Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT RubFKEK_Sm, RubFKEK_SmOpl, RubFKEK_OwP FROM RubFKEK", 3),
              std::vector<std::string>{"100.00|50.00|20.00"});
}

TEST_F(KekvPageTest, DeletingALineAsksTheKernelsQuestion) {
    struct Case {
        int answer;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{kEventOk, {"7|3|100.00"}}, Case{kEventNo, {"7|3|100.00", "7|4|50.00"}}}) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();
        SeedLine();
        // A second line, the current one after the load: the breakdown keeps a line to be saved.
        SeedObligation(8, Day(2, 3, 2026), 4, {{21, 41, 50 * kMicro}});
        Database().Execute("UPDATE RubFKEK SET RubFKEK_FinRcd = 7, RubFKEK_KEKNpp = 4 WHERE RubFKEK_Rcd = 21");
        Script().Answer(c.answer).Press(kDeleteLine).Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Удалить документ?"});
        EXPECT_EQ(Lines(), c.lines);
    }
}

// A closed obligation's line is shown, read-only, and not deleted.
TEST_F(KekvPageTest, AClosedObligationsLineIsShownButNotChanged) {
    SeedLine();
    Database().Execute("UPDATE RubFin SET RubFin_Stt = 1");
    Script().Press(kDeleteLine).Press(kEditLine).Expect("sum", "disabled").Expect("line-name", "hidden");
    Script().Press(kEventEsc).Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"7|3|100.00"}));
}

// A new line of an empty breakdown continues the numbers of the obligations of the same
// organisation, date and register number; a further line follows the breakdown's last.
TEST_F(KekvPageTest, ANewLineContinuesTheNumbersOfItsDateAndRegisterNumber) {
    SeedLine();
    SeedObligation(8, Day(2, 3, 2026), 4, {{21, 41, 10 * kMicro}});
    SeedObligation(9, Day(3, 3, 2026), 4, {{22, 41, 10 * kMicro}});
    Database().Execute(
        "UPDATE RubFKEK SET RubFKEK_KEKNpp = 5 WHERE RubFKEK_Rcd = 21;"
        "UPDATE RubFKEK SET RubFKEK_KEKNpp = 40 WHERE RubFKEK_Rcd = 22;");
    Script().Type("date", "02.03.2026").Type("number", "4").Type("registration", "ДР-1");
    // A new line offers only the KEKVs the obligation has no line of yet.
    for (const char* code : {"2210", "2240"})
        Script()
            .Press(kEventInsertRequest)
            .Type("line", code)
            .Type("sum", code == std::string("2210") ? "1" : "2")
            .Press(kEventOk);
    Script().Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::vector<std::string> lines =
        Rows("SELECT RubFKEK_KEKNpp, RubFKEK_Sm FROM RubFKEK WHERE RubFKEK_FinRcd NOT IN (7, 8, 9) ORDER BY 1", 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"6|1.00", "7|2.00"}));
}

// The line's KEKV combo takes a typed code only for a line of the commitment that is not withdrawn
// and whose KEKV the obligation has no line of yet.
TEST_F(KekvPageTest, TheKekvComboTakesATypedCodeOfAnOfferedLineOnly) {
    struct Case {
        const char* code;
        bool withdrawn;  // the commitment's line 901 (2240)
        std::vector<std::string> lines;
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> refused = {"Внимание! | Отсутствует КЭКР разноски!"};
    const Case cases[] = {
        {"2240", false, {"900|100.00", "901|5.00"}, {}},
        {"2240", true, {"900|100.00"}, refused},
        {"2210", false, {"900|100.00"}, refused},  // the obligation has a line of it
        {"9999", false, {"900|100.00"}, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.withdrawn ? " withdrawn" : ""));
        TearDown();
        SetUp();
        SeedLine();
        if (c.withdrawn) Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 1 WHERE RubKEK_Rcd = 901");
        Script().Press(kEventInsertRequest).Type("line", c.code);
        // A refused code opens the combo's selection, which is given up.
        if (!c.boxes.empty()) Script().Close();
        Script().Type("sum", "5").Press(kEventOk);
        if (!c.boxes.empty()) Script().Press(kEventEsc);
        Script().Press(kEventOk);
        Edit();
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Rows("SELECT RubFKEK_RKRcd, RubFKEK_Sm FROM RubFKEK WHERE RubFKEK_FinRcd = 7 ORDER BY 1", 2),
                  c.lines);
    }
}

TEST_F(KekvPageTest, TheLineDialogsOkNeedsALineNumber) {
    SeedLine();
    Script().Press(kEventInsertRequest).Type("line", "2240").Type("sum", "5").Type("number", "0").Press(kDialogStates);
    Script().Expect("ok", "disabled").Type("number", "8").Press(kDialogStates).Expect("ok", "enabled");
    Script().Press(kEventOk).Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"7|3|100.00", "7|8|5.00"}));
}

TEST_F(KekvPageTest, TheHeaderLockTogglesTheHeaderOnlyInAnEditableRun) {
    struct Case {
        uint8_t mode;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{1, "enabled", "disabled"}, Case{0, "disabled", "disabled"}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TearDown();
        SetUp();
        SeedLine();
        Script().Press(kHeaderLock).Expect("date", c.first).Expect("number", c.first);
        Script().Press(kHeaderLock).Expect("date", c.second).Press(kEventEsc);
        Edit(c.mode);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The commitment's line 900 holds 5000.00, of which obligations 7 and 8 took 4100.00; a withdrawn
// line is not offered, so the new line has none.
TEST_F(KekvPageTest, ANewLineMayTakeWhatTheCommitmentsOtherObligationsLeft) {
    struct Case {
        const char* sum;
        bool withdrawn;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"900.01",
         false,
         {"Внимание! | Сумма разноски по шифру не может\r\nпревышать 900.00!", "Внимание | Сохранить изменения?"}},
        {"900", false, {}},
        {"6000", true, {"Внимание! | Отсутствует КЭКР разноски!", "Внимание | Сохранить изменения?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        TearDown();
        SetUp();
        SeedLine();
        SeedObligation(8, Day(2, 3, 2026), 4, {{21, 40, 4000 * kMicro}});
        if (c.withdrawn) Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 1 WHERE RubKEK_Rcd = 900");
        Script()
            .Type("date", "02.03.2026")
            .Type("registration", "ДР-1")
            .Press(kEventInsertRequest)
            .Type("line", "2210");
        if (c.withdrawn) Script().Close();  // the selection the refused code opens is given up
        Script().Type("sum", c.sum).Press(kEventOk);
        // A refused line is given up, and so is the obligation.
        if (!c.boxes.empty()) Script().Press(kEventEsc).Answer(kEventNo);
        Script().Press(c.boxes.empty() ? kEventOk : kEventEsc);
        EXPECT_EQ(Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr), c.boxes.empty() ? 1 : 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// Choosing the base document gives the first line the document's sum, at most the unpaid rest of
// the commitment's line (5000.00 on line 900).
TEST_F(KekvPageTest, TheBaseDocumentsSumGoesToTheFirstLineUpToTheCommitmentsRest) {
    struct Case {
        int64_t substitute;  // sRubNstRpFnSDc
        int64_t documentSum;
        const char* line;
    };
    const Case cases[] = {{1, 250, "7|3|250.00"}, {1, 6000, "7|3|5000.00"}, {0, 250, "7|3|100.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.substitute) + "/" + std::to_string(c.documentSum));
        TearDown();
        SetUp();
        SaveSettings({{"sRubNstRpFnSDc", 0x11, c.substitute}});
        SeedLine();
        auto* documentSum = static_cast<MeroFD*>(Host().platform().dictionaries().Find("tSmDoc"));
        ASSERT_NE(documentSum, nullptr);
        *static_cast<int64_t*>(documentSum->storage) = c.documentSum * kMicro;
        Database().Execute("UPDATE RubFin SET RubFin_DcTpNum = 3");  // a type, so that the combo is shown
        Script().Type("base-document", "55").Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line});
    }
}

}  // namespace
}  // namespace velta::test

// The KEKV page of the legal-commitment editor: lines added through the line dialog and a refused
// line, as the save stores them.
#include <functional>
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {
constexpr int kFindLine = 321;
constexpr uint8_t kByCards = 2;  // distribution control by analytic cards, which the fixture has none of

class KekvPageTest : public SavrelTest {
public:
    using BraskoTest::Database;
    using BraskoTest::Script;

    // Commitment 100 of 1500.00 with its line 900 of 900.00 (KEKV 40, number 1), distributed by KEKV
    // unless told otherwise.
    void Arrange(uint8_t distributionControl = 1) {
        StartRoutines();
        SeedCommitment();
        SaveSettings({{"sRubNstRdCont", 0x11, distributionControl}});
        Database().Execute(
            "DELETE FROM RubKEKV WHERE RubKEK_Rcd = 901;"
            "UPDATE RubKEKV SET RubKEK_DRcd = 70, RubKEK_Year = 2026, RubKEK_KEKSm = 900;"
            "UPDATE RubRec SET RubRec_DcCd = 'Д-1', RubRec_DcSm = 1500;"
            "UPDATE RubD2 SET RubD_Nmr = 1;"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (42, '2250', 'Командировки')");
    }
    int Edit() { return Call<sr::f_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr); }
    // A new line of the code, with the sum typed unless null, confirmed.
    void AddLine(const char* code, const char* sum = nullptr) {
        Script().Type("kekv", "").Press(kEventInsertRequest).Type("code", code);
        if (sum != nullptr) Script().Type("sum", sum);
        Script().Press(kEventOk);
    }
    std::vector<std::string> Lines() {
        return Rows(
            "SELECT RubKEK_Rcd = 900, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_KEKSm FROM RubKEKV WHERE RubKEK_RecRcd = "
            "100 "
            "ORDER BY RubKEK_KEKNpp, RubKEK_KEKRcd",
            4);
    }
};

TEST_F(KekvPageTest, TheLineDialogsLinesAreStoredWithTheCommitment) {
    struct Case {
        const char* name;
        std::function<void(KekvPageTest&)> script;
        std::vector<std::string> lines;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"a new line takes the undistributed rest",
         [](KekvPageTest& t) { t.AddLine("2240"); },
         {"1|40|1|900.00", "0|41|2|600.00"},
         {}},
        // 600.004 is 600.00 in the currency's cents, which the undistributed rest holds.
        {"a typed sum is taken in the currency's cents before the rest is checked",
         [](KekvPageTest& t) { t.AddLine("2240", "600.004"); },
         {"1|40|1|900.00", "0|41|2|600.00"},
         {}},
        {"a typed sum rounds half away from zero",
         [](KekvPageTest& t) { t.AddLine("2240", "599.995"); },
         {"1|40|1|900.00", "0|41|2|600.00"},
         {}},
        // The changed paid sum does not let the refused line through.
        {"a refused line is not written",
         [](KekvPageTest& t) {
             t.Script().Type("kekv", "").Press(kEventInsertRequest).Type("code", "2240").Type("sum", "600.01");
             t.Script().Type("paid", "1").Press(kEventOk);
             t.AddLine("2250");
         },
         {"1|40|1|900.00", "0|42|2|600.00"},
         {"Сообщение | Сумма превышает нераспределенный остаток документа"}},
        // Line 900 is another commitment's line 1 of the day: the withdrawal of it takes its KEKV once
        // its number is given, and the document sum becomes the withdrawal's, which the save asks about.
        {"a withdrawal line takes its base line's KEKV",
         [](KekvPageTest& t) {
             t.Database().Execute("UPDATE RubKEKV SET RubKEK_RecRcd = 101");
             t.Script().Type("kekv", "").Press(kEventInsertRequest).Check("withdrawal", true).Type("number", "1");
             t.Script().Type("sum", "-100").Press(kEventOk).Answer(kEventOk);
         },
         {"0|40|1|-100.00"},
         {"Внимание! | Сумма остатка по юридическому обязательству меньше нуля.\r\nСохранить документ?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.script(*this);
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(BoxTexts(), c.boxes);
        TearDown();
    }
}

// The line dialog's opening hands the window system those of its code, name and sum controls that are
// checked: the form checks the code.
TEST_F(KekvPageTest, TheLineDialogsOpeningTakesItsCheckedControls) {
    Arrange(kByCards);
    Host().transcript().Clear();
    Script().Type("kekv", "").Press(kEventInsertRequest).Press(kEventCancel).Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    EXPECT_EQ(CallsOf("window.Op336("), std::vector<std::string>{"window.Op336(0x6000015)"});
}

// The line dialog shows a line's sums with the national currency's decimals. Distributed by cards,
// so the save of a breakdown short of the commitment goes through.
TEST_F(KekvPageTest, TheLineDialogShowsTheLinesSumsInTheCurrency) {
    Arrange(kByCards);
    Database().Execute("UPDATE RubKEKV SET RubKEK_KEKSm = 900.004, RubKEK_OwP = 12.5");
    Script()
        .Select("kekv", 1)
        .Press(318)
        .ExpectText("sum", "900.00")
        .ExpectText("rest", "900.00")
        .ExpectText("paid", "0.00")
        .ExpectText("prepaid", "12.50")
        .Press(kEventCancel)
        .Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// The find dialog makes the line of the code current, which the delete then takes; a code the
// breakdown lacks is reported and the current line stays. Distributed by cards, so the save of the
// smaller breakdown goes through.
TEST_F(KekvPageTest, TheFoundLineBecomesCurrentAndAMissingCodeKeepsThePlace) {
    const struct {
        const char* code;
        std::vector<std::string> lines;
        std::vector<std::string> boxes;
    } cases[] = {
        {"2210", {"0|41|2|600.00"}, {}},
        {"2299", {"1|40|1|900.00"}, {"Сообщение | КЭКР 2299 не найден"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Arrange(kByCards);
        AddLine("2240");
        Script().Type("kekv", "").Press(kFindLine).Type("code", c.code).Press(kEventOk);
        Script().Type("kekv", "").Press(kEventDeleteRequest).Press(kEventOk);
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        EXPECT_EQ(Edit(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Lines(), c.lines);
        std::vector<std::string> boxes = c.boxes;
        boxes.emplace_back("Сообщение | Удалить документ?");
        EXPECT_EQ(BoxTexts(), boxes);
        TearDown();
    }
}

// A line of a code deleted in this edit comes back as the stored line with the new sum, not as a
// second line of the code (the dictionary's code as the loaded line has it, without blanks).
TEST_F(KekvPageTest, ALineOfACodeDeletedInThisEditTakesTheNewSumIntoItsStoredLine) {
    Arrange();
    Database().Execute("UPDATE SprSpp SET SprSp_Cd = '2210' WHERE SprSp_Rcd = 40");
    AddLine("2240", "500");
    Script().Type("kekv", "").Press(kFindLine).Type("code", "2210").Press(kEventOk);
    Script().Type("kekv", "").Press(kEventDeleteRequest);
    AddLine("2210", "1000");
    Script().Press(kEventOk);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1|40|1|1000.00", "0|41|2|500.00"}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Удалить документ?"});
}

// A line deleted in this edit leaves the page from the opening on: the next line takes the rest the
// remaining lines leave, and the save finds the breakdown whole.
TEST_F(KekvPageTest, ALineDeletedInThisEditNoLongerCountsTowardsTheBreakdown) {
    Arrange();
    AddLine("2240");
    Script().Type("kekv", "").Press(kFindLine).Type("code", "2210").Press(kEventOk);
    Script().Type("kekv", "").Press(kEventDeleteRequest);
    AddLine("2250");
    Script().Press(kEventOk);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"0|41|2|600.00", "0|42|3|900.00"}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Удалить документ?"});
}

}  // namespace
}  // namespace velta::test

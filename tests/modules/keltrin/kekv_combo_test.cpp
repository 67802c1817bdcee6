// The KEKV combo of an obligation's line: what it tells of a commitment's line, whether the
// commitment offers any, its messages and its selection form.
#include <cstdio>
#include <string>

#include "keltrin_fixture.h"

namespace velta::test {
namespace {

std::string Amount(const MeroFD* field) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f",
                  static_cast<double>(*static_cast<const int64_t*>(field->storage)) / kMicro);
    return text;
}

// line|commitment|KEKV|number|year|organisation|sum|taken|rest
std::string Described(const kel::KEKVLineInfo& info) {
    const kel::KEKVLineInfo i = info;  // the record is packed: its fields are read as copies
    return std::to_string(i.line) + "|" + std::to_string(i.commitment) + "|" + std::to_string(i.kekv) + "|" +
           std::to_string(i.lineNumber) + "|" + std::to_string(i.year) + "|" + std::to_string(i.organisation) + "|" +
           Amount(i.sum) + "|" + Amount(i.taken) + "|" + Amount(i.rest);
}

int OffersNone(const int32_t*) { return 0; }
int OffersOnly2240(const int32_t* kekv) { return *kekv == 41 ? 1 : 0; }

class KekvComboTest : public KeltrinTest {
protected:
    // Commitment 100: line 900 (KEKV 40, " 2210") of 300.00 withdrawn, line 901 (KEKV 41, "2240")
    // of 800.00 in year 2026, numbered 2; obligations 200 and 201 took 250.00 and 150.00 of 2240.
    void SetUp() override {
        StartKeltrin();
        SeedCommitment();
        SeedObligation(200, Day(5, 3, 2026), 1, {{700, 41, 250 * kMicro}});
        SeedObligation(201, Day(6, 3, 2026), 2, {{701, 41, 150 * kMicro}});
        Database().Execute(
            "UPDATE RubKEKV SET RubKEK_KEKSm = 300, RubKEK_Otz = 1 WHERE RubKEK_Rcd = 900;"
            "UPDATE RubKEKV SET RubKEK_KEKSm = 800, RubKEK_Year = 2026 WHERE RubKEK_Rcd = 901");
    }
};

TEST_F(KekvComboTest, ALineTellsWhatTheCommitmentsOtherObligationsTookOfIt) {
    struct Case {
        const char* what;
        int32_t line;
        int32_t obligation;
        std::string info;  // empty: not found, the record untouched
    };
    const Case cases[] = {
        {"obligation 201's own sums excluded", 901, 201, "901|100|41|2|234|5|800.00|250.00|550.00"},
        {"every obligation counted", 901, 0, "901|100|41|2|234|5|800.00|400.00|400.00"},
        {"a withdrawn line", 900, 0, ""},
        {"an unknown line", 999, 0, ""},
    };
    PositionCallerTables();
    for (const Case& c : cases) {
        kel::KEKVLineInfo info{};
        info.commitment = 100;
        info.obligation = c.obligation;
        info.kekv = -1;
        ExpectTablesKept(
            c.what, [&] { EXPECT_EQ(Call<kel::f_RubKEKVGetInfo_>(c.line, &info), c.info.empty() ? 0 : 1) << c.what; });
        if (c.info.empty())
            EXPECT_EQ(static_cast<int32_t>(info.kekv), -1) << c.what;
        else
            EXPECT_EQ(Described(info), c.info) << c.what;
    }
    EXPECT_EQ(Call<kel::f_RubKEKVGetInfo_>(901, nullptr), 0);
}

TEST_F(KekvComboTest, ACommitmentOffersItsLinesNotWithdrawn) {
    EXPECT_EQ(Call<kel::f_RubKEKVGetSize_>(100), 1);
    Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 0");
    EXPECT_EQ(Call<kel::f_RubKEKVGetSize_>(100), 2);
    Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 1");
    EXPECT_EQ(Call<kel::f_RubKEKVGetSize_>(100), 0);
    EXPECT_EQ(Call<kel::f_RubKEKVGetSize_>(101), 0);
}

// The form lists the lines the filter offers; OK (Enter, or the choose command) ends it only on a
// current row, and the row's line, code and name go to the caller.
TEST_F(KekvComboTest, TheSelectionFormEndsWithALineOnlyOnACurrentRow) {
    struct Case {
        const char* what;
        kel::KekvComboFilter filter;
        int row;  // 0: none selected
        int answer;
        std::string chosen;  // line|code|name
    };
    const Case cases[] = {
        {"the second row", nullptr, 2, 1, "901|2240|Услуги"},
        {"the first row of a filtered list", OffersOnly2240, 1, 1, "901|2240|Услуги"},
        {"no row", nullptr, 0, 0, "7|-|-"},
        {"a list the filter empties", OffersNone, 1, 0, "7|-|-"},
    };
    Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().Expect("ok", "disabled").Press(kEventEnter);
        if (c.row != 0) Script().Select("list", c.row).Press(1100);
        if (c.answer == 0) Script().Close();
        int32_t line = 7;
        char code[TextBytes(50)] = "-";
        char name[TextBytes(50)] = "-";
        EXPECT_EQ(Call<kel::f_RubKEKVDiction_>(&line, 100, 0, code, name, c.filter), c.answer);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(std::to_string(line) + "|" + code + "|" + name, c.chosen);
    }
    EXPECT_EQ(Call<kel::f_RubKEKVDiction_>(nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CountCalls("window.RunForm(\"FIN\\wRubKEKVCmb\", Keltrin)"), 4u);
}

// Without controls the code is empty: clearing empties the line, an edit of an empty code too,
// showing an empty code does nothing, and the selection asks for the form.
TEST_F(KekvComboTest, TheComboClearsItsLineAndOpensItsFormOnItsMessages) {
    struct Case {
        int message;
        int answer;
        int32_t line;
    };
    const Case cases[] = {{decl::kavune::kComboClear, 1, 0},
                          {decl::kavune::kComboEdited, 0, 0},
                          {decl::kavune::kComboShow, 0, 901},
                          {decl::kavune::kComboSelect, 1, 900}};
    Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Script().Select("list", 1).Press(kEventEnter);
        int32_t line = 901;
        kel::KEKVComboData data{&line, 100, 0, nullptr};
        EXPECT_EQ(Call<kel::b_RubKEKVProc_>(c.message, 0u, 0u, &data), c.answer);
        EXPECT_EQ(line, c.line);
        Script().Clear();
    }
    EXPECT_EQ(CountCalls("window.RunForm(\"FIN\\wRubKEKVCmb\", Keltrin)"), 1u);
    EXPECT_EQ(Call<kel::b_RubKEKVProc_>(decl::kavune::kComboClear, 0u, 0u, nullptr), 0);
}

// Typed into the obligation editor's line dialog, a code is taken for a line of the commitment
// that is not withdrawn and whose KEKV obligation 200 has no line of (2240 it has); any other code
// makes the combo ask for its selection form.
TEST_F(KekvComboTest, ATypedCodeIsTakenForAnOfferedLineElseTheSelectionIsAskedFor) {
    struct Case {
        const char* code;
        bool withdrawn;  // line 900 (2210)
        bool taken;
    };
    const Case cases[] = {{"2210", false, true}, {"2210", true, false}, {"2240", false, false}, {"9999", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.withdrawn ? " withdrawn" : ""));
        TearDown();
        SetUp();
        ASSERT_EQ(Host().loader().Load("Brasko"), 1);
        if (!c.withdrawn) Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 0 WHERE RubKEK_Rcd = 900");
        Script().Press(kEventInsertRequest).Type("line", c.code);
        if (!c.taken) Script().Close();  // the selection the refused code asks for is given up
        Script().Type("sum", "5").Press(kEventOk);
        if (!c.taken) Script().Press(kEventEsc);
        Script().Press(kEventOk);
        EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(200, 0, uint8_t{1}, nullptr), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(CountCalls("window.CtlCommand(317, 0x6000001)"), c.taken ? 0u : 1u);
        EXPECT_EQ(
            Rows("SELECT RubFKEK_RKRcd = 900, RubFKEK_KEKRcd, RubFKEK_Sm FROM RubFKEK WHERE RubFKEK_FinRcd = 200"
                 " ORDER BY RubFKEK_KEKRcd",
                 3),
            (c.taken ? std::vector<std::string>{"1|40|5.00", "0|41|250.00"} : std::vector<std::string>{"0|41|250.00"}));
    }
}

}  // namespace
}  // namespace velta::test

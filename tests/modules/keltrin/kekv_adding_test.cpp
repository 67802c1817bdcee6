// Adding KEKV lines from a script: to a legal commitment or an obligation of the register, or to
// the one open in its editor, as tables of calls and the lines they leave.
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string>

#include "keltrin_fixture.h"
#include "platform/objects.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

constexpr uint32_t kEditorCommitmentMarks = 3805;
const std::string kRefresh = "window.SendCommandEx(351, 4)";

// The KEKV as a script gives it: by its code, or by its record id without one.
struct KekvArgument {
    const char* code;
    int32_t id;
};
KekvArgument Code(const char* code) { return {code, 0}; }
KekvArgument Id(int32_t id) { return {nullptr, id}; }

class KekvAddingTest : public KeltrinTest {
protected:
    // The register of SeedRegister on day 70 (2026, org unit 5), where commitment 102 has lines 3 to
    // 5 and a withdrawn line 9; line 901 (2240) is registered as "РН-5" with 7.00 paid in advance;
    // KEKV 42 ("2250") has no line. Obligation 201's line 702 (2210) has 5.00 paid.
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        Database().Execute(
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (42, '2250', 'Командировки');"
            "UPDATE RubKEKV SET RubKEK_DRcd = 70, RubKEK_Year = 2026;"
            "UPDATE RubKEKV SET RubKEK_RegNum = 'РН-5', RubKEK_OwP = 7 WHERE RubKEK_Rcd = 901;"
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_DRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_Otz)"
            " VALUES (903, 102, 70, 40, 3, 0), (904, 102, 70, 41, 4, 0), (905, 102, 70, 42, 5, 0),"
            " (909, 102, 70, 42, 9, 1);"
            "UPDATE RubFKEK SET RubFKEK_SmOpl = 5 WHERE RubFKEK_Rcd = 702");
        PositionCallerTables();
    }
    // The field of the argument, valid until the next one.
    MeroFD* KekvField(const KekvArgument& kekv) {
        kekvId_ = kekv.id;
        std::snprintf(kekvCode_, sizeof kekvCode_, "%s", kekv.code != nullptr ? kekv.code : "");
        kekvField_ = kekv.code != nullptr ? DataField("pKEKVId", kekvCode_, kTypeText, 50)
                                          : DataField("pKEKVId", &kekvId_, kTypeInt32);
        return &kekvField_;
    }
    MeroFD* SumField(int64_t units) {
        sum_ = units * kMicro;
        sumField_ = DataField("pSum", &sum_, kTypeSum, 0, 6);
        return &sumField_;
    }
    MeroFD* PaidField(int64_t units) {
        paid_ = units * kMicro;
        paidField_ = DataField("pPaid", &paid_, kTypeSum, 0, 6);
        return &paidField_;
    }
    // Runs the call; every watched table keeps its state, the one written to holding its new rows.
    template <class Call>
    void ExpectKept(const std::string& what, const char* written, int64_t added, Call call) {
        const auto before = Views();
        call();
        auto after = Views();
        if (written != nullptr) after[written].rows -= added;
        EXPECT_EQ(after, before) << what;
    }
    // Brasko's editor holds the obligation of this date and register number and keeps the
    // commitment in its mark set.
    void EditInBrasko(uint16_t date, int32_t number, int32_t commitment) {
        ASSERT_EQ(Host().loader().Load("Brasko"), 1);
        TableDescr* edited = host::OpenTableOfModule(Host().platform(), "Brasko", "RubFin");
        ASSERT_NE(edited, nullptr);
        *static_cast<uint16_t*>(ob::FieldOf(*edited, "RubFin_Dt")->storage) = date;
        *static_cast<int32_t*>(ob::FieldOf(*edited, "RubFin_NmrR")->storage) = number;
        Call<decl::quentar::s_MarkRecordAbs_>(kEditorCommitmentMarks, commitment, commitment, 1);
    }
    std::vector<std::string> CommitmentLines() {
        return Rows(
            "SELECT RubKEK_Rcd > 909, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_Year, RubKEK_DRcd, RubKEK_RcdOU, RubKEK_Otz,"
            " RubKEK_KEKSm, RubKEK_OwP, RubKEK_RegNum FROM RubKEKV WHERE RubKEK_RecRcd = 100 ORDER BY RubKEK_KEKNpp",
            10);
    }
    std::vector<std::string> ObligationLines(int32_t obligation) {
        return Rows(
            "SELECT RubFKEK_KEKRcd, RubFKEK_RecRcd, RubFKEK_KEKNpp, RubFKEK_Year, RubFKEK_RcdOU,"
            " RubFKEK_RKRcd, RubFKEK_Sm, RubFKEK_SmOpl FROM RubFKEK WHERE RubFKEK_FinRcd = " +
                std::to_string(obligation) + " ORDER BY RubFKEK_KEKNpp",
            8);
    }

private:
    char kekvCode_[TextBytes(50)] = {};
    int32_t kekvId_ = 0;
    MeroFD kekvField_;
    int64_t sum_ = 0;
    MeroFD sumField_;
    int64_t paid_ = 0;
    MeroFD paidField_;
};

TEST_F(KekvAddingTest, ACommitmentsLineIsNumberedAfterItsDaysLinesOrTakesTheNewSum) {
    struct Case {
        const char* what;
        int32_t commitment;
        KekvArgument kekv;
        uint8_t answer;
        std::vector<std::string> lines;  // 1 for a new record number, KEKV, number, year, day, org, withdrawal, sums
    };
    const std::vector<std::string> before = {"0|40|1|2026|70|5|0|5000.00|0.00|", "0|41|2|2026|70|5|0|800.00|7.00|РН-5"};
    const std::vector<std::string> added = {before[0], before[1], "1|42|6|2026|70|5|1|10.00|0.00|"};
    const Case cases[] = {
        {"a new KEKV by its code", 100, Code("2250"), 1, added},
        {"a new KEKV by its id", 100, Id(42), 1, added},
        {"a KEKV the commitment has", 100, Code("2240"), 1, {before[0], "0|41|2|2026|70|5|0|10.00|7.00|РН-5"}},
        {"an unknown code", 100, Code("9999"), 0, before},
        {"an unknown commitment", 999, Code("2250"), 0, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The library's buffer holds line 901 as the last row it read.
        EXPECT_STREQ(static_cast<const char*>(Call<kel::f_UB_GetRegInfo_>(901, uint8_t{0})->storage), "РН-5");
        ExpectKept(c.what, "RubKEKV", static_cast<int64_t>(c.lines.size()) - 2, [&] {
            EXPECT_EQ(Call<kel::f_UB_AddKEKV_>(c.commitment, KekvField(c.kekv), uint8_t{1}, SumField(10), nullptr),
                      c.answer);
        });
        EXPECT_EQ(CommitmentLines(), c.lines);
        EXPECT_EQ(CountCalls(kRefresh), c.answer);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(KekvAddingTest, WithoutAKekvNothingIsWrittenAndTheCommitmentsProcedureSaysSo) {
    EXPECT_EQ(Call<kel::f_UB_AddKEKV_>(100, nullptr, uint8_t{0}, SumField(10), nullptr), 0);
    EXPECT_EQ(Call<kel::f_FB_AddKEKV_>(201, nullptr, 0, SumField(10), nullptr), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "RUB");
    EXPECT_TRUE(Boxes()[0].text.starts_with(
        "f_UB_AddKEKV_ отсутствует обязательный параметр [pKEKVId]\n\nOwner: f_UB_AddKEKV_, File: "))
        << Boxes()[0].text;
    EXPECT_EQ(Rows("SELECT count(*) FROM RubKEKV", 1), std::vector<std::string>{"6"});
    EXPECT_EQ(CountCalls(kRefresh), 0u);
}

// The open commitment's new line is numbered after the larger of the editor's largest number and
// the largest of its register day (withdrawals included); its rest is its sum less the paid sum.
TEST_F(KekvAddingTest, AnOpenCommitmentsLineTakesTheLargerOfTheEditorsAndTheDaysNextNumber) {
    struct Case {
        const char* what;
        std::vector<int16_t> editorNumbers;  // of KEKV 40 and 41
        bool dayHasLines;
        const char* line;  // code, KEKV, number, withdrawal, sum, paid, rest
    };
    const Case cases[] = {
        {"the editor's lines go further", {1, 12}, true, "2250|42|13|1|10.00|4.00|6.00"},
        {"the day's lines go further", {2}, true, "2250|42|10|1|10.00|4.00|6.00"},
        {"an empty editor on a day without lines", {}, false, "2250|42|1|1|10.00|4.00|6.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        OpenEditorTables();
        if (!c.dayHasLines) Database().Execute("DELETE FROM RubKEKV");
        int32_t kekv = 40;
        for (int16_t number : c.editorNumbers) {
            ob::g_commitmentKekv = {};
            ob::g_commitmentKekv.kekRcd = kekv++;
            ob::g_commitmentKekv.kekvNpp = number;
            ASSERT_EQ(Service().Insert(&g_tmKekv()), 1);
        }
        // The register day the commitment editor stands on.
        ASSERT_EQ(Service().Open(&ob::g_rubDTable, 2), 1);
        Service().Top(&ob::g_rubDTable);
        Service().Next(&ob::g_rubDTable);
        EXPECT_EQ(Call<kel::f_UB_AddKEKV_>(0, KekvField(Code("2250")), uint8_t{1}, SumField(10), PaidField(4)), 1);
        Service().Close(&ob::g_rubDTable);
        Service().SetIndex(&g_tmKekv(), 2);
        ob::g_commitmentKekv.kekRcd = 42;
        ASSERT_EQ(Service().GetKey(&g_tmKekv()), 1);
        const ob::CommitmentKekvRecord& line = ob::g_commitmentKekv;
        std::ostringstream text;
        text << line.cd << '|' << line.kekRcd << '|' << line.kekvNpp << '|' << int{line.otz} << std::fixed
             << std::setprecision(2) << '|' << static_cast<double>(line.sm) / kMicro << '|'
             << static_cast<double>(line.paid) / kMicro << '|' << static_cast<double>(line.rest) / kMicro;
        EXPECT_EQ(text.str(), std::string(c.line));
        EXPECT_EQ(CountCalls(kRefresh), 1u);
    }
}

// A script adds no second line of a KEKV the open commitment has.
TEST_F(KekvAddingTest, AnOpenCommitmentTakesNoSecondLineOfItsKekvFromAScript) {
    OpenEditorTables();
    ob::g_commitmentKekv = {};
    ob::g_commitmentKekv.kekRcd = 42;
    ob::g_commitmentKekv.kekvNpp = 1;
    ASSERT_EQ(Service().Insert(&g_tmKekv()), 1);
    EXPECT_EQ(Call<kel::f_UB_AddKEKV_>(0, KekvField(Code("2250")), uint8_t{0}, SumField(10), PaidField(4)), 0);
    EXPECT_EQ(Service().Count(&g_tmKekv(), 0), 1);
    EXPECT_EQ(CountCalls(kRefresh), 0u);
}

// While Brasko's editor holds obligation 200 (5 March, number 1, lines up to 11) and commitment
// 102, a line of stored obligation 201 (12 March, number 2, lines up to 12) is numbered after its
// own obligation's lines and linked to its own commitment's line.
TEST_F(KekvAddingTest, AStoredObligationsLineIsNumberedAndLinkedFromItsOwnObligation) {
    struct Case {
        const char* what;
        int32_t obligation;
        KekvArgument kekv;
        std::vector<std::string> lines;  // KEKV, commitment, number, year, org, link, sum, paid
    };
    const std::vector<std::string> before = {"40|100|12|2026|5|0|10.00|5.00"};
    const Case cases[] = {
        {"a new KEKV by its code", 201, Code("2240"), {before[0], "41|100|13|2026|5|901|30.00|0.00"}},
        {"a new KEKV by its id", 201, Id(41), {before[0], "41|100|13|2026|5|901|30.00|0.00"}},
        {"a KEKV the commitment has no line of", 201, Code("2250"), {before[0], "42|100|13|2026|5|0|30.00|0.00"}},
        {"a KEKV the obligation has", 201, Code(" 2210"), {"40|100|12|2026|5|0|30.00|0.00"}},
        {"an unknown code", 201, Code("9999"), before},
        {"an unknown obligation", 999, Code("2240"), before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EditInBrasko(Day(5, 3, 2026), 1, 102);
        PositionCallerTables();
        const auto added = static_cast<int64_t>(c.lines.size() - before.size());
        ExpectKept(c.what, "RubFKEK", added, [&] {
            EXPECT_EQ(Call<kel::f_FB_AddKEKV_>(c.obligation, KekvField(c.kekv), 0, SumField(30), nullptr),
                      c.lines == before ? 0 : 1);
        });
        EXPECT_EQ(ObligationLines(201), c.lines);
        EXPECT_EQ(CountCalls(kRefresh), 1u);
    }
}

// The open obligation's new lines: numbered after the larger of its own largest number and the
// largest of the stored obligations of its date and register number, each with a record number of
// its own, linked to the line of the commitment the editor keeps, or to none.
TEST_F(KekvAddingTest, AnOpenObligationsLinesAreNumberedAndLinkedForTheEditedObligation) {
    struct Case {
        const char* what;
        int16_t editorNumber;            // of its line of KEKV 40
        std::vector<std::string> lines;  // KEKV, commitment, number, link, its number, sum, paid, rest
    };
    const Case cases[] = {
        {"the editor's lines go further",
         14,
         {"40|0|14|0|0|1.00|0.00|1.00", "41|100|15|901|2|30.00|0.00|30.00", "42|100|16|0|0|30.00|0.00|30.00"}},
        {"the stored obligations go further",
         3,
         {"40|0|3|0|0|1.00|0.00|1.00", "41|100|12|901|2|30.00|0.00|30.00", "42|100|13|0|0|30.00|0.00|30.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EditInBrasko(Day(5, 3, 2026), 1, 100);
        OpenEditorTables();
        ob::g_kekvLine = {};
        ob::g_kekvLine.rcd = 702;  // as the editor loaded it
        ob::g_kekvLine.kekRcd = 40;
        ob::g_kekvLine.kekNpp = c.editorNumber;
        ob::g_kekvLine.sm = ob::g_kekvLine.smRest = kMicro;
        ASSERT_EQ(Service().Insert(&ob::g_tRubFkekTable), 1);
        PositionCallerTables();
        for (const char* code : {"2240", "2250"})
            ExpectKept(code, "TRubFKEK", 1, [&] {
                EXPECT_EQ(Call<kel::f_FB_AddKEKV_>(0, KekvField(Code(code)), 0, SumField(30), nullptr), 1);
            });
        std::vector<std::string> lines;
        std::vector<int32_t> numbers;
        Service().SetIndex(&ob::g_tRubFkekTable, 2);
        Service().Top(&ob::g_tRubFkekTable);
        while (Service().Next(&ob::g_tRubFkekTable) != 0) {
            const ob::KekvLineRecord& l = ob::g_kekvLine;
            char text[160];
            std::snprintf(text, sizeof text, "%d|%d|%d|%d|%d|%.2f|%.2f|%.2f", l.kekRcd, l.recRcd, l.kekNpp, l.rkRcd,
                          l.kekvNmr, static_cast<double>(l.sm) / kMicro, static_cast<double>(l.smOpl) / kMicro,
                          static_cast<double>(l.smRest) / kMicro);
            lines.push_back(text);
            numbers.push_back(l.rcd);
        }
        EXPECT_EQ(lines, c.lines);
        // The new lines' record numbers are new ones: none is another line's.
        ASSERT_EQ(numbers.size(), 3u);
        EXPECT_NE(numbers[1], numbers[2]);
        for (int32_t number : {numbers[1], numbers[2]}) EXPECT_GT(number, 702);
        EXPECT_EQ(CountCalls(kRefresh), 2u);
    }
}

// A KEKV the open obligation has: the line takes the sum as its sum and rest, its paid sum stays.
TEST_F(KekvAddingTest, AnOpenObligationsLineOfTheKekvTakesTheNewSum) {
    OpenEditorTables();
    ob::g_kekvLine = {};
    ob::g_kekvLine.kekRcd = 41;
    ob::g_kekvLine.kekNpp = 4;
    ob::g_kekvLine.sm = ob::g_kekvLine.smRest = 50 * kMicro;
    ob::g_kekvLine.smOpl = 20 * kMicro;
    ASSERT_EQ(Service().Insert(&ob::g_tRubFkekTable), 1);
    EXPECT_EQ(Call<kel::f_FB_AddKEKV_>(0, KekvField(Id(41)), 0, SumField(30), nullptr), 1);
    Service().Top(&ob::g_tRubFkekTable);
    ASSERT_EQ(Service().Next(&ob::g_tRubFkekTable), 1);
    EXPECT_EQ(ob::g_kekvLine.kekNpp, 4);
    EXPECT_EQ(ob::g_kekvLine.sm, 30 * kMicro);
    EXPECT_EQ(ob::g_kekvLine.smOpl, 20 * kMicro);
    EXPECT_EQ(ob::g_kekvLine.smRest, 30 * kMicro);
    EXPECT_EQ(Service().Next(&ob::g_tRubFkekTable), 0);
}

}  // namespace
}  // namespace velta::test

// Choosing an obligation from the list of "FIN\wRubFinSel", and the resource flag sets.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

// Each test queues the user's actions with Script() before calling Select(), because the call runs
// the list to its end. The outcome is then read from the returned record number and from the rows
// noted in the transcript.
class SelectionTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
    }

    int32_t Select(uint8_t account = 0) { return Call<brasko::f_RubFinSelDoc_>(0, 0, account, uint16_t{0}); }

    // Rows come back in transcript order and pile up over runs, so a test that counts the rows of
    // one run clears the transcript first.
    std::vector<std::string> ListRows() {
        std::vector<std::string> rows;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.rfind("list row ", 0) == 0) rows.push_back(note);
        return rows;
    }
};

TEST_F(SelectionTest, AnAcceptedRowIsTheAnswerAndEscAnswersZeroAfterIt) {
    SeedObligation(7, Day(2, 3, 2026), 4, {});
    SeedObligation(8, Day(3, 3, 2026), 5, {});
    Script().Select("list", 2).Press(kEventOk);
    EXPECT_EQ(Select(), 8);
    // Row 1 is picked but not accepted, so Esc must give 0, neither the picked 7 nor the 8
    // accepted before.
    Script().Select("list", 1).Press(kEventEsc);
    EXPECT_EQ(Select(), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Before a row is picked the list has no current row: OK and Enter accept nothing, neither the
// obligation accepted in the run before nor the row the list read last.
TEST_F(SelectionTest, OkOrEnterWithoutACurrentRowAcceptsNothing) {
    SeedObligation(7, Day(2, 3, 2026), 4, {});
    SeedObligation(8, Day(3, 3, 2026), 5, {});
    Script().Select("list", 1).Press(kEventOk);
    ASSERT_EQ(Select(), 7);
    for (int key : {kEventOk, kEventEnterAlt}) {
        SCOPED_TRACE(key);
        // The key should leave the list open, so Esc is queued after it to end the run.
        Script().Press(key).Press(kEventEsc);
        EXPECT_EQ(Select(), 0);
    }
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Each piece is "line/code=sum "; the field keeps the first 255 characters, Cyrillic letters whole.
TEST_F(SelectionTest, TheBreakdownIsCutAtTheFieldsLengthNeverInsideACharacter) {
    std::vector<KekvLineSeed> lines;
    std::string expected;
    for (int line = 1; line <= 12; ++line) {
        const int32_t article = 500 + line;
        const std::string code = "Довгий шифр статті " + std::to_string(line);
        // The code is stored with a space on either side, while the expected text has none: the
        // breakdown must trim it.
        Database().Execute("INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd) VALUES (" + std::to_string(article) + ", ' " +
                           code + " ')");
        lines.push_back({1000 + line, article, (line * 100 + 25) * kMicro / 100});
        expected += std::to_string(line) + "/" + code + "=" + std::to_string(line) + ".25 ";
    }
    SeedObligation(7, Day(2, 3, 2026), 4, lines);
    for (int line = 1; line <= 12; ++line)
        Database().Execute("UPDATE RubFKEK SET RubFKEK_KEKNpp = " + std::to_string(line) +
                           " WHERE RubFKEK_Rcd = " + std::to_string(1000 + line));
    SeedObligation(8, Day(3, 3, 2026), 5, {});
    // The first 255 characters of the whole text.
    size_t bytes = 0;
    // A UTF-8 lead byte of the form 110xxxxx starts a two-byte character: 0xD0 masked with 0xE0
    // gives 0xC0, while the digit 0x31 gives 0x20 and counts one byte.
    for (int characters = 0; characters < 255; ++characters)
        bytes += (static_cast<unsigned char>(expected[bytes]) & 0xE0) == 0xC0 ? 2 : 1;
    ASSERT_GT(bytes, 255u);  // two-byte letters: a cut by bytes would end elsewhere
    // The whole text must be longer than the cut, or nothing would be cut.
    ASSERT_LT(bytes, expected.size());
    expected.resize(bytes);
    Script().Press(kEventEsc);
    EXPECT_EQ(Select(), 0);
    const std::vector<std::string> rows = ListRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, rows[0].find(" sFinRstShRz=")), "list row 1: RubFin_RegNum=Р-7");
    EXPECT_EQ(rows[0].substr(rows[0].find(" sFinRstShRz=") + 13), expected);
    EXPECT_EQ(rows[1], "list row 2: RubFin_RegNum=Р-8 sFinRstShRz=");
}

TEST_F(SelectionTest, TheAccountFilterTakesTheLowByteUnsigned) {
    SeedObligation(7, Day(2, 3, 2026), 4, {});
    SeedObligation(8, Day(3, 3, 2026), 5, {});
    SeedObligation(9, Day(4, 3, 2026), 6, {});
    // 300 is 256 + 44, so as a byte it must find account 44 and not the stored 300. 200 is above
    // 127 and would turn into -56 if the byte were read as signed.
    Database().Execute(
        "UPDATE RubFin SET RubFin_ShtRcd = 44 WHERE RubFin_Rcd = 7;"
        "UPDATE RubFin SET RubFin_ShtRcd = 300 WHERE RubFin_Rcd = 8;"
        "UPDATE RubFin SET RubFin_ShtRcd = 200 WHERE RubFin_Rcd = 9");
    struct Case {
        int account;
        int32_t listed;
    };
    for (const Case& c : {Case{300, 7}, Case{200, 9}}) {
        SCOPED_TRACE(c.account);
        Host().transcript().Clear();
        Script().Select("list", 1).Press(kEventOk);
        EXPECT_EQ(Select(static_cast<uint8_t>(c.account)), c.listed);
        EXPECT_EQ(ListRows().size(), 1u);
    }
}

TEST_F(SelectionTest, ResourceSetsHoldBitZeroAndTheFlaggedBits) {
    struct Case {
        uint16_t flags;
        uint32_t set;
    };
    const Case cases[] = {
        {0, 1u << 0},
        {216, 1u << 0 | 1u << 1 | 1u << 4 | 1u << 5 | 1u << 13},
        {0x0101, 1u << 0 | 1u << 7 | 1u << 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Starting from all ones shows that the call overwrites both sets instead of adding bits
        // to them.
        uint32_t first = 0xFFFFFFFF, second = 0xFFFFFFFF;
        Call<brasko::f_Fin_StdRes_Init_>(&first, &second, c.flags);
        EXPECT_EQ(first, c.set);
        EXPECT_EQ(second, c.set);
    }
}

}  // namespace
}  // namespace velta::test

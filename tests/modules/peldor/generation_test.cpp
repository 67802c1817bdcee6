// Generation of a document's postings: the operations PELDOR refuses, the sets it keeps per
// document until they are dropped, each with the values of the fields its template reads, and
// the postings pane of register windows.
#include <cstring>

#include "peldor_fixture.h"
#include "platform/dictionary_registry.h"
#include "platform/platform.h"

namespace velta::test {
namespace {

namespace peldor = decl::peldor;

// Each test generates sets through the PELDOR entry points, as a posting module would, then reads
// back what the host's generation store holds for a kind and row. The fixture registers and links
// a small field dictionary, and a template names which of its fields a set copies. Sets are
// compared as text, so operation, sum, rate, fields and their order are checked together. The last
// tests cover entry points that answer without generating, and the pane, whose calls are checked
// in the transcript.
constexpr int32_t kOperation = 7;
constexpr int16_t kKind = 335;

class GenerationTest : public PeldorTest {
protected:
    // The base SetUp starts the host, so it must run before the dictionary is registered through
    // Host(). Tests that loop over cases call TearDown and SetUp themselves, which also puts note_
    // back to its first text; paid_ and the sums are not reset.
    void SetUp() override {
        PeldorTest::SetUp();
        std::strcpy(note_, "Оплата");
        header_.name = "_TEST_PRW";
        header_.kind = kFdDictionary;
        Host().platform().dictionaries().Register("TestPeldor", dictionary_);
        Host().platform().dictionaries().Link(header_.flags);
    }
    // Only the operation and row vary; kind, date, sum and rate are the same for each set, so sets
    // of one row differ by their operation and its template.
    int Generate(int32_t operation, int32_t row) {
        return Call<peldor::f_Entry_GenPrw_>(operation, &sum_.field, uint8_t{4}, uint16_t{54400}, &rate_.field, 1,
                                             kKind, 0, row, 0, 0);
    }
    // Each kept set of the row: its operation, sum, rate and the template's fields.
    std::vector<std::string> Kept(int32_t row) {
        // The set already holds its sum, rate and fields as "name=value" text: 1250 with 2
        // decimals reads as "pSmOpr=12.50". The sets come in the order they were generated.
        std::vector<std::string> sets;
        for (const host::Generation::Set& set : Postings().generation().Sets(kKind, row)) {
            std::string text = std::to_string(set.operation) + " " + set.sum + " " + set.rate;
            for (const std::string& field : set.fields) text += " " + field;
            sets.push_back(text);
        }
        return sets;
    }

    SumField sum_{"pSmOpr", 1250};
    SumField rate_{"pCurs", 100};
    SumField paid_{"S_OSN_PAY", 500};
    char note_[32] = {};
    MeroFD noteField_ = DataField("NAZN", note_, kTypeText, 31);
    FdHead header_;
    // The entries point at the fixture's own members, so a test that changes note_ or paid_
    // changes what the next generation reads. The header follows the leading null, then the
    // fields.
    PIC dictionary_[5] = {nullptr, &header_, &paid_.field, &noteField_, nullptr};
};

// The template's fields are read when the set is generated; a name no dictionary has is skipped.
TEST_F(GenerationTest, ASetKeepsTheTemplatesFieldsAsTheyWereAndSkipsAMissingOne) {
    // The kept fields follow the template's order, not the dictionary's, where S_OSN_PAY stands
    // before NAZN. _TEST_PRW names the dictionary's header rather than a field and is skipped like
    // the missing name.
    Postings().generation().SetTemplate(kOperation, {"NAZN", "NO_SUCH_FIELD", "S_OSN_PAY", "_TEST_PRW"});
    ASSERT_EQ(Generate(kOperation, 5), 1);
    // Changing both values after the first set shows that it holds copies: it must still read
    // "Оплата" and 5.00.
    std::strcpy(note_, "Возврат");
    paid_.value = 0;
    // Operation 8 has no template, so its set has a sum and a rate but no fields.
    ASSERT_EQ(Generate(8, 5), 1);
    EXPECT_EQ(Kept(5), (std::vector<std::string>{"7 pSmOpr=12.50 pCurs=1.00 NAZN=Оплата S_OSN_PAY=5.00",
                                                 "8 pSmOpr=12.50 pCurs=1.00"}));
    // Row 0 is a row of its own here, not a way to ask for the sets of every row.
    EXPECT_EQ(Kept(0), std::vector<std::string>{});
}

// Two modules link template fields of the same names: a set reads the ones beside its posted sum.
TEST_F(GenerationTest, ASetReadsTheTemplatesFieldsOfThePostingModule) {
    SumField ownSum{"pSmOwn", 300};
    char ownNote[32] = "Своё";
    MeroFD ownNoteField = DataField("NAZN", ownNote, kTypeText, 31);
    FdHead ownHeader;
    ownHeader.name = "_OWN_PRW";
    ownHeader.kind = kFdDictionary;
    // This dictionary has its own NAZN but no S_OSN_PAY, so one generation shows both the
    // preference for the sum's dictionary and the fallback to another linked one.
    PIC own[] = {nullptr, &ownHeader, &ownSum.field, &ownNoteField, nullptr};
    Host().platform().dictionaries().Register("TestOwn", own);
    Host().platform().dictionaries().Link(ownHeader.flags);
    Postings().generation().SetTemplate(kOperation, {"NAZN", "S_OSN_PAY"});

    // Only the sum comes from the new dictionary; the rate is still the fixture's field, which
    // must not decide where NAZN is read.
    ASSERT_EQ(Call<peldor::f_Entry_GenPrw_>(kOperation, &ownSum.field, uint8_t{4}, uint16_t{54400}, &rate_.field, 1,
                                            kKind, 0, 6, 0, 0),
              1);
    EXPECT_EQ(Kept(6), std::vector<std::string>{"7 pSmOwn=3.00 pCurs=1.00 NAZN=Своё S_OSN_PAY=5.00"});
}

// The sets of a document stay until its generated postings are dropped; kind 0 drops every one.
TEST_F(GenerationTest, SetsAreKeptPerDocumentUntilTheirPostingsAreDropped) {
    // row5 and row6 are the numbers of sets left in rows 5 and 6 after the clearing call; each row
    // starts with one.
    struct Case {
        const char* name;
        int16_t kind;
        int32_t row;
        size_t row5;
        size_t row6;
    };
    const Case cases[] = {
        {"another kind", 336, 5, 1, 1},
        {"its own row", kKind, 5, 0, 1},
        {"every document", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps sets that an earlier case left from being counted; the
        // pair matches the SetUp and TearDown that the test framework runs around the body.
        TearDown();
        SetUp();
        Generate(kOperation, 5);
        Generate(kOperation, 6);
        EXPECT_EQ(Call<peldor::f_Entry_ClearPrwFull_>(kOperation, c.kind, 0, 1, 0, c.row), 1);
        EXPECT_EQ(Kept(5).size(), c.row5);
        EXPECT_EQ(Kept(6).size(), c.row6);
    }
}

// A refusal set for operation 9 concerns Trans alone: EndUse with the same 9 still answers 1, and
// so does Trans for operation 0.
TEST_F(GenerationTest, TransRefusesTheOperationsATestNamesAndTheRestOfTheSequenceAnswers) {
    Postings().generation().RefuseOperation(9);
    const struct {
        int32_t operation;
        int answer;
    } cases[] = {{9, 0}, {kOperation, 1}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(Call<peldor::f_Entry_Trans_>(c.operation, 0), c.answer) << c.operation;
    EXPECT_EQ(Call<peldor::f_Entry_Link_>(0), 1);
    EXPECT_EQ(Call<peldor::f_Entry_EndUse_>(9), 1);
    EXPECT_EQ(Call<peldor::f_Entry_Collapse_>(kKind, 0), 1);
    EXPECT_EQ(Call<peldor::f_Entry_LoadMode_>(kKind, 4, 9, 1, 0, 0), 1);
}

TEST_F(GenerationTest, ThePaneConsumesTheEventsATestNamesAndItsCallsAreRecorded) {
    // Event 60108 is answered 1 as consumed; 60467 is not in the list and gets 0.
    Postings().pane().ConsumeEvents({60108});
    MeroFD* noField = nullptr;
    EXPECT_EQ(Call<peldor::f_Entry_ProcPnl_>(static_cast<MeroBFrame*>(nullptr), 60108, intptr_t{0}, noField, noField,
                                             0x200000cu, 0),
              1);
    EXPECT_EQ(Call<peldor::f_Entry_ProcPnl_>(static_cast<MeroBFrame*>(nullptr), 60467, intptr_t{0}, noField, noField,
                                             0x200000cu, 0),
              0);
    EXPECT_EQ(Call<peldor::f_EntryBuildXMLSrdStt_>("XRubFinStt.xml", "RubFin", "RubFin_CdDoc", "RubFin_Rcd", 0), 1);
    // A null in place of the second name is answered 0; the complete call above it gets 1.
    EXPECT_EQ(Call<peldor::f_EntryBuildXMLSrdStt_>("XRubFinStt.xml", static_cast<const char*>(nullptr), "RubFin_CdDoc",
                                                   "RubFin_Rcd", 0),
              0);
    uint16_t first = 54300, last = 54665;
    uint32_t setting = 3;
    EXPECT_EQ(Call<peldor::f_Entry_RstPrwEx_>(6, &first, &last, &setting, 0, 0, static_cast<MeroBFrame*>(nullptr),
                                              0x1000001u, 0x2000002u, 0x2000001u, 0, 0, 0, 0),
              1);
    // The transcript writes strings in quotes, other pointers as ptr or null, and numbers in
    // decimal, so 0x1000001 appears as 16777217. The call with the null name does not match this
    // text, hence one.
    EXPECT_EQ(CountCalls("PELDOR.f_EntryBuildXMLSrdStt_(\"XRubFinStt.xml\", \"RubFin\", \"RubFin_CdDoc\", "
                         "\"RubFin_Rcd\", 0)"),
              1u);
    EXPECT_EQ(CountCalls("PELDOR.f_Entry_RstPrwEx_(6, ptr, ptr, ptr, 0, 0, null, 16777217, 33554434, 33554433, 0, 0, "
                         "0, 0)"),
              1u);
}

}  // namespace
}  // namespace velta::test

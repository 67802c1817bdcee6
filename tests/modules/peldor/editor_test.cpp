// The typical-operation editor, which may change a document's operation and regenerate under the
// new one through the generator it is handed, and the posting parameters a document saves.
#include <cstring>
#include <optional>
#include <stdexcept>

#include "peldor_fixture.h"

namespace velta::test {
namespace {

namespace peldor = decl::peldor;

constexpr int16_t kKind = 338;
constexpr int32_t kRecord = 40;

// Generators the editor is handed: they generate through PELDOR, as a module's would.
int Regenerate(int32_t operation) {
    auto* generate = reinterpret_cast<peldor::f_Entry_GenPrw_::Signature*>(
        host::Host::Current()->linker().Find("PELDOR", "f_Entry_GenPrw_"));
    return generate(operation, nullptr, 0, 0, nullptr, 0, kKind, 1, kRecord, 0, 0);
}
int RefuseToRegenerate(int32_t) { return 0; }
int ThrowWhileRegenerating(int32_t) { throw std::runtime_error("no template"); }

class EditorTest : public PeldorTest {
protected:
    int Edit(PostingGenerator generator) {
        return Call<peldor::f_Entry_EditOpr_>(3u, kKind, number_, uint16_t{54400}, uint8_t{4}, uint8_t{1},
                                              static_cast<MeroFD*>(nullptr), &sum_.field, "Кошторис", 2, &operation_,
                                              generator, kRecord, 0);
    }
    std::vector<int32_t> GeneratedOperations() {
        std::vector<int32_t> operations;
        for (const host::Generation::Set& set : Postings().generation().Sets(kKind, kRecord))
            operations.push_back(set.operation);
        return operations;
    }

    char number_[8] = "К-1";
    SumField sum_{"pSumDoc", 1000};
    int32_t operation_ = 7;
};

// A run that changes the operation keeps the change only when the generator regenerated under it.
TEST_F(EditorTest, AKeptEditorRegeneratedUnderTheOperationItChose) {
    struct Case {
        const char* name;
        std::optional<int32_t> scripted;  // the editor's new operation, if any
        PostingGenerator generator;
        int answer;
        int32_t operation;
        std::vector<int32_t> generated;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {"kept under another operation", 12, &Regenerate, 1, 12, {12}, {}},
        {"kept without a change", std::nullopt, &Regenerate, 1, 7, {}, {}},
        {"an unresolved generator (null)", 12, nullptr, 0, 7, {}, {}},
        {"the generator refused", 12, &RefuseToRegenerate, 0, 7, {}, {}},
        {"the generator threw", 12, &ThrowWhileRegenerating, 0, 7, {}, {"posting generator failed: no template"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        operation_ = 7;
        Postings().ScriptEditorRun({1, c.scripted});
        EXPECT_EQ(Edit(c.generator), c.answer);
        EXPECT_EQ(operation_, c.operation);
        EXPECT_EQ(GeneratedOperations(), c.generated);
        std::vector<std::string> failures;
        for (const std::string& note : Notes())
            if (note.starts_with("posting generator")) failures.push_back(note);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(Edit(&Regenerate), 0);  // nothing scripted: nothing kept
    }
}

// The record refers to the caller's number, sum, rate and note, valid during the call only: the
// values are kept, the addresses are not.
TEST_F(EditorTest, ASavedBlockKeepsTheValuesItRefersTo) {
    SumField rate{"pCurs", 4150};
    std::string note = "Кошторис 2026";
    PostingParams block{};
    block.docCode = kKind;
    block.row = 41;
    block.record = kRecord;
    block.regNum = number_;
    block.date = 54400;
    block.sum = &sum_.field;
    block.operation = 7;
    block.rate = &rate.field;
    block.note = note.c_str();
    ASSERT_EQ(Call<peldor::f_Entry_SaveParm_>(static_cast<const PostingParams*>(&block)), 1);
    std::strcpy(number_, "X");
    sum_.value = 0;
    rate.value = 0;
    note.assign(64, 'x');
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    const PostingParams kept = saved->record;
    EXPECT_EQ(std::to_string(kept.docCode) + "|" + std::to_string(kept.row) + "|" + std::to_string(kept.record) + "|" +
                  saved->regNum + "|" + saved->sumField + "=" + std::to_string(saved->sum) + "|" + saved->rate + "|" +
                  saved->note + "|" + std::to_string(kept.operation),
              "338|41|40|К-1|pSumDoc=1000|pCurs=41.50|Кошторис 2026|7");
    EXPECT_TRUE(kept.regNum == nullptr && kept.sum == nullptr && kept.rate == nullptr && kept.note == nullptr);
}

// A sum field that is not an 8-byte sum is not read as one.
TEST_F(EditorTest, ASavedBlockReadsOnlyASumFieldAsASum) {
    int16_t small = 5;
    MeroFD field = DataField("pShort", &small, kTypeInt16, 2);
    PostingParams block{};
    block.docCode = kKind;
    block.sum = &field;
    ASSERT_EQ(Call<peldor::f_Entry_SaveParm_>(static_cast<const PostingParams*>(&block)), 1);
    EXPECT_EQ(Postings().savedParams()->sumField + "=" + std::to_string(Postings().savedParams()->sum), "=0");
    EXPECT_EQ(Call<peldor::f_Entry_SaveParm_>(static_cast<const PostingParams*>(nullptr)), 0);
}

}  // namespace
}  // namespace velta::test

// A closing run through the closer: the register days up to the closing date go with all that
// depends on them, a day at a time, and what stops the run keeps the rest whole.
#include "gostrel_fixture.h"
#include "platform/dictionary_registry.h"
#include "velta/abi/procs/mirago.h"

namespace velta::test {
namespace {

namespace mirago = decl::mirago;

// Day 3 and its rows, and the group without an obligation.
const std::map<std::string, std::string> kDayThreeLeft = {
    {"RubD2", "3"},        {"RubRec", "103"},      {"RubKEKV", "1031,1032"},
    {"RubFin", "203"},     {"RubFKEK", "2031"},    {"FinAnl", "311/203,35/103"},
    {"RfoGrp", "303,401"}, {"RfoGrpI", "303,401"}, {"RfoGrpISh", "303,401"}};

TEST_F(GostrelTest, ClosingDeletesTheDaysUpToTheDateWithAllThatDependsOnThem) {
    SeedRegister();
    EXPECT_EQ(Host().closingHost().Run(Day(30, 6, 2026)), 1);
    EXPECT_EQ(Remaining(), kDayThreeLeft);
    EXPECT_EQ(Hints(), (std::vector<std::string>{"ClsStartFin 10", "ClsPrtFin 300"}));
    EXPECT_EQ(CallsOf("MIRAGO.s_Cls_OpenPhase_"), std::vector<std::string>{"MIRAGO.s_Cls_OpenPhase_(15886, 1, 3, 0)"});
    EXPECT_EQ(CountCalls("MIRAGO.s_Cls_IncPhase_(1)"), 2u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GostrelTest, AFailingStepKeepsItsDayWholeAndTheStageAnswersZero) {
    SeedRegister();
    Database().Execute(
        "CREATE TEMP TRIGGER refuse_lines BEFORE DELETE ON RubFKEK WHEN OLD.RubFKEK_FinRcd = 202"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(Host().closingHost().Run(Day(30, 6, 2026)), 0);
    EXPECT_EQ(Remaining(), (std::map<std::string, std::string>{{"RubD2", "2,3"},
                                                               {"RubRec", "102,103"},
                                                               {"RubKEKV", "1021,1022,1031,1032"},
                                                               {"RubFin", "202,203"},
                                                               {"RubFKEK", "2021,2031"},
                                                               {"FinAnl", "311/202,311/203,35/102,35/103"},
                                                               {"RfoGrp", "302,303,401"},
                                                               {"RfoGrpI", "302,303,401"},
                                                               {"RfoGrpISh", "302,303,401"}}));
    EXPECT_EQ(Hints(), std::vector<std::string>{"ClsStartFin 10"});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error | SQL statement qwDelRubFKEK failed:\nrefused"});
}

// The final hint tells whether anything went; a break before a day deletes from it nothing, while
// the groups without an obligation still go.
TEST_F(GostrelTest, TheAnswerAndTheFinalHintFollowWhatWasDeleted) {
    struct Case {
        const char* name;
        uint16_t date;
        int breakAt;
        int answer;
        std::vector<std::string> hints;
        std::string days;
    };
    const Case cases[] = {
        {"nothing closed", Day(28, 6, 2026), 0, 1, {"ClsStartFin 10", "ClsPrtFin 310"}, "1,2,3"},
        {"break before the first day", Day(30, 6, 2026), 1, 0, {"ClsStartFin 10"}, "1,2,3"},
        {"break before the second day", Day(30, 6, 2026), 2, 0, {"ClsStartFin 10"}, "2,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SeedRegister();
        Host().closingHost().BreakAt(c.breakAt);
        EXPECT_EQ(Host().closingHost().Run(c.date), c.answer);
        EXPECT_EQ(Hints(), c.hints);
        EXPECT_EQ(Remaining()["RubD2"], c.days);
        EXPECT_EQ(Remaining()["RfoGrp"], c.days == "1,2,3" ? "301,302,303,401" : "302,303,401");
    }
}

// The closer's entry called stage by stage, as the closing host calls it.
class GostrelStagesTest : public GostrelTest {
protected:
    void SetUp() override {
        GostrelTest::SetUp();
        ASSERT_EQ(Host().loader().Load("Gostrel"), 1);
        ASSERT_NE(Word("LinkArena"), 0);
    }
    void TearDown() override {
        Word("UnlinkArena");
        GostrelTest::TearDown();
    }
    int Word(const char* word) {
        std::string module = "Gostrel";
        std::string argument = word;
        char* argv[] = {module.data(), argument.data(), nullptr};
        host::ModuleCall call(Host());
        return Host().loader().FindMain("Gostrel")(2, argv);
    }
    int Stage(int message, uint16_t date = 0, const char* const* arguments = nullptr) {
        const ModuleExports* arena = Host().kernel().Arena(mirago::kClosingArena);
        EXPECT_NE(arena, nullptr);
        if (arena == nullptr || arena->list == nullptr) return -1;
        mirago::ClosingObject object{date};
        host::ModuleCall call(Host());
        return reinterpret_cast<mirago::CloserEntry*>(arena->list[0].procedure)(&object, &context_, nullptr, message,
                                                                                arguments);
    }
    mirago::ClosingContext context_{mirago::kContextRestorePending};
};

TEST_F(GostrelStagesTest, AWorkingStageDeletesOnlyUpToTheDateItsOwnRunSet) {
    SeedRegister();
    EXPECT_EQ(Stage(mirago::kClosingDate, Day(29, 6, 2026)), 1);
    EXPECT_EQ(Stage(mirago::kClosingWork), 1);
    EXPECT_EQ(Remaining()["RubD2"], "2,3");
    // A later run whose date stage never came: the earlier date is not taken again.
    SeedDay(4, "2026-06-15");
    EXPECT_EQ(Stage(mirago::kClosingWork), 0);
    EXPECT_EQ(Remaining()["RubD2"], "2,3,4");
}

// The commitment editor's validity date, when a dictionary has it, starts the day after the closing.
TEST_F(GostrelStagesTest, TheDateStageSetsTheValidityStartWhereADictionaryHasIt) {
    EXPECT_EQ(Stage(mirago::kClosingDate, Day(30, 6, 2026)), 1);  // none linked: nothing to set
    uint16_t validFrom = 0;
    MeroFD field = DataField("sRub_DtD", &validFrom, kTypeDate);
    FdHead header;
    header.name = "_TEST_RUB";
    header.kind = kFdDictionary;
    PIC dictionary[] = {nullptr, &header, &field, nullptr};
    Host().platform().dictionaries().Register("TestEditor", dictionary);
    Host().platform().dictionaries().Link(header.flags);
    EXPECT_EQ(Stage(mirago::kClosingDate, Day(30, 6, 2026)), 1);
    EXPECT_EQ(validFrom, Day(1, 7, 2026));
    Host().platform().dictionaries().Forget("TestEditor");
}

// The closing procedure keeps the closer's parameter blocks under the name its argument list gives;
// without one the closer asks for none.
TEST_F(GostrelStagesTest, TheStartAndSaveStagesHandTheNamedParameterBlockToTheHost) {
    const char* const named[] = {"ClsFin", nullptr};
    const char* const empty[] = {nullptr};
    for (const char* const* arguments : {named, empty, static_cast<const char* const*>(nullptr)}) {
        Host().transcript().Clear();
        EXPECT_EQ(Stage(mirago::kClosingRestore, 0, arguments), 1);
        EXPECT_EQ(Stage(mirago::kClosingSave, 0, arguments), 1);
        const std::vector<std::string> expected = {"MALTORN.s_RestoreRkBlk_(ClsFin, ptr)",
                                                   "MALTORN.s_SaveRkBlk_(ClsFin, ptr)"};
        EXPECT_EQ(CallsOfAny({"MALTORN.s_RestoreRkBlk_", "MALTORN.s_SaveRkBlk_"}),
                  arguments == named ? expected : std::vector<std::string>{});
    }
}

TEST_F(GostrelStagesTest, TheStartStageClearsThePendingRestoreAndOtherStagesPassThrough) {
    EXPECT_EQ(Stage(mirago::kClosingRestore), 1);
    EXPECT_EQ(context_.flags & mirago::kContextRestorePending, 0);
    for (int message : {0, 1, int{mirago::kClosingSave}, 4, 7}) EXPECT_EQ(Stage(message), 1) << message;
}

}  // namespace
}  // namespace velta::test

// The budget windows' field holders, sum arithmetic and header cache through TestQuilmarRoutines: texts
// cut by characters, sums rescaled through the value stack, unique run-time field names, the trace
// count of built fields, and a budget header read once and served from the cache.
#include <climits>
#include <string>
#include <vector>

#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "velta/abi/utf8.h"
#include "windows_routines_exports.h"

namespace velta::test {
namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;

// Calls routines inside a started module and compares what they answer and what they leave in
// buffers, views and step arrays owned by the test. A test calls StartRoutines before its first
// Call; the header tests do so in SetUp, which also seeds the tables, and the cell tests hand over
// a whole script of steps and read the results back from the same array. Shown message boxes are
// part of the expected outcome, so where a step is meant to raise one, the check for no boxes
// comes before it. This width is the byte size of the text buffers.
constexpr int32_t kWidth = 1024;

// The piece may take several bytes, so the count is in pieces: 60 times "Ж" is 60 characters but
// 120 bytes in UTF-8. Zero times gives an empty text.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class QuilmarWindowsTest : public QuilmarTest {
protected:
    // The trace flag becomes the host's debug setting before the module starts; the test of fields
    // left undestroyed depends on it, and the other tests leave it off.
    void StartRoutines(bool trace = false) {
        host::HostConfig config = Config("TestQuilmarRoutines");
        config.debug = trace;
        Start("TestQuilmarRoutines", config);
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
};

// A run-time field's length is the low byte of the size: 300 characters make a field of 44.
TEST_F(QuilmarWindowsTest, ATextHolderKeepsAtMostItsSizeInCharacters) {
    struct Case {
        int32_t runTime;
        int32_t size;
        std::string text;
        std::string kept;
    };
    // "Ж" takes two bytes in UTF-8, so keeping 50 of 60 shows that the size counts characters; a
    // cut at 50 bytes would keep 25. Size 0 keeps nothing.
    const Case cases[] = {
        {0, 50, Repeated("Ж", 60), Repeated("Ж", 50)},
        {0, 50, "Счёт 42", "Счёт 42"},
        {0, 3, "abcdef", "abc"},
        {0, 0, "abc", ""},
        {1, 50, Repeated("Ж", 60), Repeated("Ж", 50)},
        {1, 300, Repeated("Ж", 300), Repeated("Ж", 44)},
    };
    StartRoutines();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.runTime) + " " + std::to_string(c.size));
        char out[kWidth * 2] = {};
        ASSERT_EQ(Call<test_quilmar_windows::f_HolderText_>(c.runTime, c.size, c.text.c_str(), out, kWidth * 2), 1);
        EXPECT_EQ(std::string(out), c.kept);
    }
}

TEST_F(QuilmarWindowsTest, ALocalHolderMadeFromADescriptorTakesItsShapeAndValue) {
    StartRoutines();
    char text[TextBytes(20)] = "Счёт 42";
    const MeroFD account = DataField("Sch_Nm", text, kTypeText, 20, 0, "Счёт");
    char name[kWidth] = {};
    char value[kWidth] = {};
    // The answer is the descriptor's size, 20, not the length of the seven-character value.
    EXPECT_EQ(Call<test_quilmar_windows::f_HolderFromField_>(&account, name, value, kWidth), 20);
    EXPECT_STREQ(name, "Sch_Nm");
    EXPECT_STREQ(value, "Счёт 42");

    // The cast gives the null argument the descriptor pointer type. Both buffers still hold the
    // first call's texts, so "Generic" and the empty value must have been written by this call.
    EXPECT_EQ(Call<test_quilmar_windows::f_HolderFromField_>(static_cast<const MeroFD*>(nullptr), name, value, kWidth),
              0);
    EXPECT_STREQ(name, "Generic");
    EXPECT_STREQ(value, "");
    // Checked before the refused copy below, so the one box expected at the end can come only from
    // that copy.
    EXPECT_TRUE(Boxes().empty());

    // A descriptor without a value: the copy is refused and reported; the holder stays empty.
    const MeroFD empty = DataField("Sch_Cd", nullptr, kTypeText, 8);
    // The size is still taken from the descriptor, 8, although there is no value to copy.
    EXPECT_EQ(Call<test_quilmar_windows::f_HolderFromField_>(&empty, name, value, kWidth), 8);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Error | MemCpy\npSrc == NULL\nВызов в модуле TestQuilmarRoutines (TST) FinLocFD_ 724"});
}

TEST_F(QuilmarWindowsTest, SumsAreCopiedAddedAndSubtractedAcrossDecimals) {
    // The numbers are passed to the routine as they are: 0 copy, 1 add, 2 subtract, 3 multiply, 4
    // divide. Reordering the names would run other operations.
    enum Operation : int32_t { kCopy, kAdd, kSub, kMul, kDiv };
    struct Case {
        const char* name;
        Operation operation;
        int64_t target;
        uint8_t targetDecimals;
        int64_t source;
        uint8_t sourceDecimals;
        int64_t result;
    };
    // Amounts are integers scaled by their decimals. Copying -1235000 with 6 decimals (-1.235) to
    // 2 gives -124, where truncation would give -123. Adding 150 with 2 decimals to 2000000 with 6
    // first rescales it to 1500000, giving 3500000. A product is divided by 1000000, so 1 times
    // 500000 is 0.5 and rounds to 1; -1000001 divided by 2.000000 is -500000.5 and rounds to
    // -500001.
    const Case cases[] = {
        {"copy 6 to 2 decimals rounds", kCopy, 0, 2, 1234567, 6, 123},
        {"copy 6 to 2 decimals half away from zero", kCopy, 0, 2, -1235000, 6, -124},
        {"copy between equal decimals", kCopy, 5, 6, INT64_MIN, 6, INT64_MIN},
        {"1.50 plus 2.000000", kAdd, 2000000, 6, 150, 2, 3500000},
        {"equal decimals added", kAdd, 100, 2, -30, 2, 70},
        {"a subtraction crossing zero", kSub, 5, 6, 7, 6, -2},
        {"a borrow below INT32_MIN", kSub, int64_t{INT32_MIN}, 6, 1, 6, int64_t{INT32_MIN} - 1},
        {"an overflow keeps the target", kAdd, INT64_MAX, 6, 1, 6, INT64_MAX},
        {"2.000000 doubles", kMul, 3000000, 6, 2000000, 6, 6000000},
        {"a cell of 1 times 0.5 stays 1", kMul, 1, 6, 500000, 6, 1},
        {"-1.000001 by 2 rounds away from zero", kDiv, -1000001, 6, 2000000, 6, -500001},
        {"a divisor of 0 gives 0", kDiv, 1234, 6, 0, 6, 0},
    };
    StartRoutines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that the 0 expected below has to be written by the routine.
        int32_t depth = -1;
        // The braces turn the enumerator into the int32_t that the routine's signature declares.
        EXPECT_EQ(Call<test_quilmar_windows::f_SumArithmetic_>(int32_t{c.operation}, c.target, c.targetDecimals,
                                                               c.source, c.sourceDecimals, &depth),
                  c.result);
        // Multiplying and dividing pass through a named stack; an operand left there would make
        // the depth non-zero even when the result is right.
        EXPECT_EQ(depth, 0);
    }
    // Covers the overflow and the zero divisor too: both give their result without a message.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QuilmarWindowsTest, ACopiedSumHolderHasTheValueAndNoDescriptor) {
    StartRoutines();
    // Starts at 0, so the 1 expected below must come from the routine.
    int32_t withoutDescriptor = 0;
    EXPECT_EQ(Call<test_quilmar_windows::f_SumHolderCopy_>(int64_t{-987654321}, &withoutDescriptor), -987654321);
    EXPECT_EQ(withoutDescriptor, 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QuilmarWindowsTest, TwoUniqueRunTimeHoldersOfOneNameRegisterTwoNames) {
    StartRoutines();
    // Kind 0 makes text holders and 1 sum holders; both have to give unique names.
    for (int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        char first[kWidth] = {};
        char second[kWidth] = {};
        ASSERT_EQ(Call<test_quilmar_windows::f_UniqueFieldNames_>(kind, "m_JrnCd", first, second, kWidth), 1);
        const std::string one = first;
        const std::string two = second;
        EXPECT_NE(one, two);
        for (const std::string& name : {one, two}) {
            // An assertion, because the substr below throws if the name is shorter than the seven
            // characters of "m_JrnCd".
            ASSERT_TRUE(name.starts_with("m_JrnCd")) << name;
            const std::string digits = name.substr(7);
            // After the prefix come at least nine characters, all of them octal digits.
            EXPECT_GT(digits.size(), 8u) << name;
            EXPECT_EQ(digits.find_first_not_of("01234567"), std::string::npos) << name;
        }
    }
}

// Freed once: a second free of the descriptor's storage would stop the sanitised build.
TEST_F(QuilmarWindowsTest, ABoundLocalHolderDescribesItsOwnValue) {
    StartRoutines();
    // The routine answers -1 when the descriptor does not point at the holder's value, so the
    // values tried here must differ from -1.
    EXPECT_EQ(Call<test_quilmar_windows::f_BoundHolder_>(77), 77);
    EXPECT_EQ(Call<test_quilmar_windows::f_BoundHolder_>(-5), -5);
}

TEST_F(QuilmarWindowsTest, InTraceModeBuiltFieldsNotDestroyedAreReportedAtExit) {
    struct Case {
        int32_t built;
        int32_t destroyed;
        std::vector<std::string> boxes;
    };
    // The number in the box is the fields built less those destroyed: 3 built and 1 destroyed
    // leave 2. When the two are equal no box is expected.
    const Case cases[] = {
        {2, 2, {}},
        {3, 1, {"Выход из модуля | TestQuilmarRoutines\nНе вызван деструктор для метода\nBuildField (2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyed);
        // Started anew for each case, since the case before it unloaded the module and tore the
        // host down.
        StartRoutines(true);
        ASSERT_EQ(Call<test_quilmar_windows::f_BuildFields_>(c.built, c.destroyed), 1);
        // Drops whatever was noted while building, so that the boxes compared below come from the
        // unload.
        Host().transcript().Clear();
        ASSERT_EQ(Host().loader().Unload("TestQuilmarRoutines"), 1);
        EXPECT_EQ(BoxTexts(), c.boxes);
        // Ends this host before the next case starts one. The test framework calls TearDown again
        // after the body, so it must bear a second run.
        TearDown();
    }
}

TEST_F(QuilmarWindowsTest, APointerListKeepsItsTerminatorAndCodeListsJoinCodes) {
    StartRoutines();
    MeroFD a;
    MeroFD b;
    MeroFD c;
    MeroFD* const items[] = {&a, &b, &c};
    // Filled with a non-null pointer so that the terminator in the last entry is seen to be
    // written.
    MeroFD* out[4] = {&a, &a, &a, &a};
    // The count includes the null terminator: three items give 4, and an empty list gives 1.
    EXPECT_EQ(Call<test_quilmar_windows::f_PtrList_>(items, 3, out), 4);
    EXPECT_EQ(std::vector<MeroFD*>(out, out + 4), (std::vector<MeroFD*>{&a, &b, &c, nullptr}));
    EXPECT_EQ(Call<test_quilmar_windows::f_PtrList_>(items, 0, out), 1);
    EXPECT_EQ(out[0], nullptr);

    // Not in ascending order, so the text shows that the codes keep the order given and are not
    // sorted.
    const uint16_t codes[] = {5, 12, 7};
    char text[kWidth] = {};
    EXPECT_EQ(Call<test_quilmar_windows::f_CodeList_>(codes, 3, text, kWidth), 3);
    EXPECT_STREQ(text, "5,12,7");
    // The buffer still holds "5,12,7"; an empty list has to overwrite it with an empty text.
    EXPECT_EQ(Call<test_quilmar_windows::f_CodeList_>(codes, 0, text, kWidth), 0);
    EXPECT_STREQ(text, "");
}

// Budget 1 (structure 10, journal 5 "  07", summary budget 2), budget 2 (no journal, no summary) and
// budget 3, whose structure 99 is missing. 15 March 2024 is day 53765.
class QuilmarHeaderTest : public QuilmarWindowsTest {
protected:
    // The module is started first because the schema and the rows go in through its host's work
    // connection, and the tables must exist before the inserts.
    void SetUp() override {
        StartRoutines();
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // Budget 1 has four different values, 2, 3, 7 and 1, in Bdj_Tmpl, Bdj_CO, Bdj_Cntr and
        // Bdj_Stat, so a mix-up among them shows. Its Bdj_Tmpl of 2 is also the id of budget 2,
        // whose number the tests expect as the summary's.
        Database().Execute(
            "INSERT INTO JR (JR_Rcd, JR_Cd, JR_Nm) VALUES (5, '  07', 'Бюджетный');"
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Cd, BdjStr_Nm, BdjStr_Grp, BdjStr_Type, BdjStr_PerTypG, "
            "BdjStr_PerTypP, BdjStr_Val) VALUES (10, 'S10', 'Структура', 4, 1, 104, 101, 2);"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_Nmr, Bdj_Add, Bdj_Tmpl, Bdj_CO, "
            "Bdj_Cntr, "
            "Bdj_Stat) VALUES (1, 10, 5, '2024-03-15', 'Б-1', 'прим', 2, 3, 7, 1),"
            "(2, 10, 0, '2024-01-01', 'Свод', '', 0, 0, 0, 0), (3, 99, 0, '2024-01-01', 'Б-3', '', 0, 0, 0, 0);");
    }
    // Reads one budget's header through the getters. A structure of 0 leaves it to be found from
    // the budget's row. The view starts zeroed, so a value the routine does not fill reads as 0 or
    // empty. The fixture itself is the context handed to `between`. The answer is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    test_quilmar_windows::HeaderView Read(int32_t budget, int32_t structure, void (*between)(void*) = nullptr) {
        test_quilmar_windows::HeaderView view{};
        EXPECT_EQ(
            Call<test_quilmar_windows::f_BudgetHeader_>(budget, structure, between, static_cast<void*>(this), &view),
            1);
        return view;
    }
    // Static so that it fits the routine's plain function pointer; the context brings the fixture
    // back. The updates have no WHERE, so the summary budget's number changes as well, and a
    // getter that read the tables again would return "new" or 9.
    static void ChangeTheRows(void* self) {
        static_cast<QuilmarHeaderTest*>(self)->Database().Execute(
            "UPDATE Bdj SET Bdj_Nmr = 'new', Bdj_Stat = 9; UPDATE JR SET JR_Nm = 'new'");
    }
};

TEST_F(QuilmarHeaderTest, OneLoadFillsEveryValueAndLaterGettersReadNothing) {
    // The rows change after the first getter, so the old values expected below must have been
    // loaded by then.
    const test_quilmar_windows::HeaderView view = Read(1, 10, ChangeTheRows);
    EXPECT_STREQ(view.nmr, "Б-1");
    // The stored code is "  07"; its leading blanks are dropped.
    EXPECT_STREQ(view.jrnCd, "07");
    EXPECT_STREQ(view.jrnNm, "Бюджетный");
    EXPECT_STREQ(view.summaryNmr, "Свод");
    EXPECT_EQ(view.stat, 1);
    EXPECT_EQ(view.datStart, 53765);
    EXPECT_EQ(view.strType, 1);
    EXPECT_EQ(view.co, 3);
    EXPECT_EQ(view.tmpl, 2);
    EXPECT_EQ(view.cntr, 7);
    EXPECT_EQ(view.perTypG, 104);
    EXPECT_EQ(view.perTypP, 101);
    EXPECT_EQ(view.currency, 2);
    // The flags are added up, so one getter that threw is enough to fail.
    EXPECT_EQ(view.loadThrew + view.perTypPThrew + view.currencyThrew, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QuilmarHeaderTest, WithoutJournalSummaryOrKnownStructureTheDefaultsAreRead) {
    // Budget 2 has 0 for both its journal and its summary, which gives the fixed texts below. The
    // structure is passed as 0 and must be found from the budget's row.
    const test_quilmar_windows::HeaderView view = Read(2, 0);
    EXPECT_STREQ(view.jrnCd, "0");
    EXPECT_STREQ(view.jrnNm, "Документы без журнала");
    EXPECT_STREQ(view.summaryNmr, "Нет");
    EXPECT_STREQ(view.nmr, "Свод");
    EXPECT_EQ(view.strType, 1);
    EXPECT_EQ(view.perTypP, 101);
    EXPECT_EQ(view.structureAfter, 10);
}

// The period set-up is read into holders of its own: the module's Bdj_Rcd keeps the current budget
// (4242 here) and does not become the structure id that the report language would take for it.
TEST_F(QuilmarHeaderTest, ThePeriodSetUpLeavesTheModuleBudgetAlone) {
    const test_quilmar_windows::HeaderView view = Read(1, 10);
    // Shows that the period set-up was really read; without that, the unchanged 4242 below would
    // prove nothing.
    EXPECT_EQ(view.perTypG, 104);
    EXPECT_EQ(view.moduleBdjRcd, 4242);
}

TEST_F(QuilmarHeaderTest, AMissingStructureThrowsAtEveryGetterAndKeepsTheDefaults) {
    // Budget 0 with structure 0 reads without throwing, and its currency serves below as the
    // default to compare with, so the value need not be spelled out here.
    const test_quilmar_windows::HeaderView none = Read(0, 0);
    EXPECT_EQ(none.perTypPThrew, 0);
    EXPECT_EQ(none.currencyThrew, 0);
    EXPECT_EQ(none.perTypP, 0);

    const test_quilmar_windows::HeaderView view = Read(3, 0);
    // The budget's own row is still read; it is the lookup of structure 99 that throws, at the
    // load and again at each later getter, so the failure is not cached as a success.
    EXPECT_STREQ(view.nmr, "Б-3");
    EXPECT_EQ(view.loadThrew, 1);
    EXPECT_EQ(view.perTypPThrew, 1);
    EXPECT_EQ(view.currencyThrew, 1);
    EXPECT_EQ(view.perTypP, 0);
    EXPECT_EQ(view.currency, none.currency);
    EXPECT_EQ(view.structureAfter, 99);
}

TEST_F(QuilmarHeaderTest, AnUnknownBudgetReadsEmptyValues) {
    const test_quilmar_windows::HeaderView view = Read(50, 0);
    EXPECT_STREQ(view.nmr, "");
    // Empty here, unlike for budget 2: the text for documents without a journal needs a budget row
    // whose journal is 0.
    EXPECT_STREQ(view.jrnNm, "");
    EXPECT_EQ(view.stat, 0);
    EXPECT_EQ(view.datStart, 0);
    EXPECT_EQ(view.loadThrew, 1);
}

// January 2024 (day 53691) of a model: the opening balance 0x6000190 under the empty date, the plan
// 0x6000191, then fact and deviation of the sources "Касса" (0x6000192, 0x6000193) and "Банк"
// (0x6000194, 0x6000195). Row 7 is a budget line; each step's expected answer follows it.
class BudgetCells : public QuilmarWindowsTest {
protected:
    using Step = test_quilmar_windows::CellStep;
    static constexpr uint16_t kJanuary = 53691;
    // The first of February, 31 days after the first of January.
    static constexpr uint16_t kFebruary = 53722;
    // Ids are given out one by one in the order of registration, so these constants hold only
    // while Run registers the columns in this order.
    static constexpr uint32_t kBalance = 0x6000190, kPlan = 0x6000191, kFact = 0x6000192, kDeviation = 0x6000193,
                              kFact2 = 0x6000194, kDeviation2 = 0x6000195;
    static constexpr uint32_t kRow = 7;

    // Pairs a step with its expected answer. The step's own result field goes in as 0 and is
    // filled by the routine.
    struct Expected {
        Step step;
        int64_t result;
    };

    // The operation says how the amount meets the cell: 1 adds, 3 multiplies and 4 divides, the
    // last two with an amount of 6 decimals.
    static Step AddSum(uint32_t column, int64_t amount, int32_t operation = 1) {
        return {Step::kAddSum, 0, 0, column, kRow, amount, operation, 0};
    }
    // Unlike AddSum, it names the date and kind as well as the column, and answers 1 when done or
    // 0 when refused.
    static Step Put(uint16_t date, int32_t kind, uint32_t column, int64_t amount, int32_t operation = 1) {
        return {Step::kPut, date, kind, column, kRow, amount, operation, 0};
    }
    static Step Sum(uint32_t column) { return {Step::kGetSum1, 0, 0, column, kRow, 0, 0, 0}; }
    // The slot kind travels in the operation field. The answer is a count of slots, not of
    // columns: facts from two sources in one month and row give 1.
    static Step Collect(int32_t slot) { return {Step::kCollect, 0, 0, 0, 0, 0, slot, 0}; }
    // Carries the row because the reset step needs it along with its operation.
    static Step Plain(Step::Action action, int32_t operation = 0) { return {action, 0, 0, 0, kRow, 0, operation, 0}; }

    // Registers the six columns, runs the steps and compares each answer.
    void Run(const std::vector<Expected>& script) {
        // The last two registrations repeat the date and kind of the pair before them and still
        // get new ids; this is how the second source has its own fact and deviation columns.
        std::vector<Step> steps = {
            {Step::kRegister, 0, 4, 0, 0, 0, 0, 0},        {Step::kRegister, kJanuary, 1, 0, 0, 0, 0, 0},
            {Step::kRegister, kJanuary, 2, 0, 0, 0, 0, 0}, {Step::kRegister, kJanuary, 3, 0, 0, 0, 0, 0},
            {Step::kRegister, kJanuary, 2, 0, 0, 0, 0, 0}, {Step::kRegister, kJanuary, 3, 0, 0, 0, 0, 0},
        };
        for (const Expected& e : script) steps.push_back(e.step);
        // The routine builds a new model on each call, so ids start again and no case sees
        // another's cells. Results are written into this array.
        ASSERT_EQ(Call<test_quilmar_windows::f_CellScript_>(steps.data(), static_cast<int32_t>(steps.size())), 1);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(steps[i].result, kBalance + i);
        // The first six results belong to the registrations, so a script's answers start at index
        // 6.
        for (size_t i = 0; i < script.size(); ++i) EXPECT_EQ(steps[6 + i].result, script[i].result) << "step " << i;
    }
};

// A deviation is the plan less the fact of its own source: with a plan of 70 and facts of 40 and
// 10 the two columns show 30 and 60, not 20 from the facts' total.
TEST_F(BudgetCells, PlanFactAndDeviationCells) {
    struct Case {
        const char* name;
        std::vector<Expected> script;
    };
    // Multiplying 150 by 2000000, which is 2.000000, gives 300; dividing by 0 leaves 0, and
    // multiplying that by 5 stays 0. The balance put names February yet reaches the same cell, 500
    // + 25 = 525, as a balance has no month. A push hides the 70 and a pop brings it back, while a
    // pop with nothing pushed leaves it alone. In the last case 5 + 6 = 11 goes to the second
    // store and the first stays at 0.
    const Case cases[] = {
        {"100 then -30 into a plan cell, then a fact of 40",
         {{AddSum(kPlan, 100), 0},
          {AddSum(kPlan, -30), 0},
          {Sum(kPlan), 70},
          {Collect(3), 1},
          {AddSum(kFact, 40, 0), 0},
          {Sum(kFact), 40},
          {Sum(kDeviation), 30},
          {Collect(3), 1}}},
        {"two sources keep their own facts and deviations",
         {{AddSum(kPlan, 70), 0},
          {AddSum(kFact, 40), 0},
          {AddSum(kFact2, 10), 0},
          {Sum(kFact), 40},
          {Sum(kDeviation), 30},
          {Sum(kFact2), 10},
          {Sum(kDeviation2), 60},
          {Collect(2), 1}}},
        {"2000000 doubles, a divisor of 0 gives 0, a zero cell stays 0",
         {{AddSum(kPlan, 150), 0},
          {AddSum(kPlan, 2000000, 3), 0},
          {Sum(kPlan), 300},
          {AddSum(kPlan, 0, 4), 0},
          {Sum(kPlan), 0},
          {AddSum(kPlan, 5000000, 3), 0},
          {Sum(kPlan), 0}}},
        {"a balance put lands under the empty date",
         {{AddSum(kBalance, 500), 0}, {Put(kFebruary, 4, kBalance, 25), 1}, {Sum(kBalance), 525}}},
        {"a deviation put stores nothing",
         {{Put(kJanuary, 3, kDeviation, 99, 0), 1}, {Sum(kDeviation), 0}, {Collect(1), 0}}},
        {"a put without a column changes nothing",
         {{Put(kFebruary, 1, 0, 5, 0), 0}, {AddSum(0x7000000, 5), 0}, {Collect(1), 0}, {Collect(3), 0}}},
        {"ClearFacts zeroes fact slots and keeps per-column facts",
         {{AddSum(kPlan, 70), 0},
          {AddSum(kFact, 40), 0},
          {Plain(Step::kClearFacts), 0},
          {Collect(2), 0},
          {Sum(kFact), 40},
          {Collect(3), 1},
          {Sum(kDeviation), 30}}},
        {"PopSnapshot on an empty stack changes nothing",
         {{AddSum(kPlan, 70), 0},
          {Plain(Step::kPop), 0},
          {Sum(kPlan), 70},
          {Plain(Step::kPush), 1},
          {Sum(kPlan), 0},
          {Plain(Step::kPop), 0},
          {Sum(kPlan), 70}}},
        {"resetting a row's plan keeps its cell at 0",
         {{AddSum(kPlan, 70), 0},
          {AddSum(kFact, 40), 0},
          {Plain(Step::kReset, 1), 0},
          {Sum(kPlan), 0},
          {Collect(3), 1}}},
        {"the second store under the lock",
         {{{Step::kAddSumLocked, 0, 0, kPlan, 0, 5, 1, 0}, 0},
          {{Step::kAddSumLocked, 0, 0, kPlan, 0, 6, 1, 0}, 0},
          {{Step::kGetSum2, 0, 0, kPlan, 0, 0, 0, 0}, 11},
          {Sum(kPlan), 0},
          {{Step::kReset, 0, 0, 0, 0, 0, 0, 0}, 0},
          {{Step::kGetSum2, 0, 0, kPlan, 0, 0, 0, 0}, 0}}},
    };
    StartRoutines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An assertion that fails inside Run leaves Run only, so the remaining cases still run.
        Run(c.script);
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test

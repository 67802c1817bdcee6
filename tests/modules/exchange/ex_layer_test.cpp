// The exchange layer's states: what each operation answers, what variable 19 holds after it and
// what TEMBAROK's hooks hear.
#include <functional>

#include "exchange_fixture.h"
#include "tembarok/universal_import.h"

namespace velta::test {
namespace {

namespace test_exchange = decl::test_exchange;

// Drives the exchange layer through the TestExchange module and checks, step by step, its answers,
// the object published in variable 19 and the calls TEMBAROK's hooks receive. A layout creates the
// object, a file name and a create or open follow, then writes or reads, and a close drops the
// object again. Play runs such sequences from a table of steps. Later tests cover failures, an
// open left without its close, and an object published by an import.
constexpr const char* kFileHook = "TEMBAROK.s_SysImp_FileHook_";
constexpr const char* kRecordHook = "TEMBAROK.s_SysImp_RecordHook_";

// One call with the answer it must give and whether an object is published afterwards. The steps
// depend on each other, so their order in a table matters.
struct Step {
    const char* what;
    std::function<int()> call;
    int answer;
    bool published;  // variable 19 holds an object after the step
};

// Gives each exported operation a short name, so that a table of steps reads as the sequence it
// plays.
class ExLayerTest : public ExchangeTest {
public:
    int LoadLayout() { return Call<test_exchange::f_ExLoadLayout_>(kDbfLayout); }
    int SetFile(const char* name) { return Call<test_exchange::f_ExSetFile_>(PathOf(name).c_str()); }
    // Only the answer is passed on; the path written into the local buffer is dropped.
    int GetFile() {
        char buffer[1024];
        return Call<test_exchange::f_ExGetFile_>(buffer, sizeof buffer);
    }
    int Create() { return Call<test_exchange::f_ExCreate_>(0); }
    int Open() { return Call<test_exchange::f_ExOpen_>(0); }
    int Write() { return Call<test_exchange::f_ExWrite_>(0); }
    int Fetch() { return Call<test_exchange::f_ExFetch_>(); }
    int ReadNext() { return Call<test_exchange::f_ExReadNext_>(); }
    int Close() { return Call<test_exchange::f_ExClose_>(); }
    int BindShared() { return Call<test_exchange::f_ExBindShared_>(); }

protected:
    // After each step the variable must be of the unsigned 32-bit type even when it holds nothing,
    // so emptiness shows as a null pointer and not as another type.
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(step.call(), step.answer);
            const Variant published = Published();
            EXPECT_EQ(published.type, kVariantUnsigned32);
            EXPECT_EQ(published.value.pointer != nullptr, step.published);
        }
    }
};

// One object writes two records, a second reads them back. Past the last record the read answers 0
// but the object stays published; only the close takes it away. The five bound calls are added up,
// and the expected 0 means that none of them succeeded without an object.
TEST_F(ExLayerTest, StatesOfAWriterAndAReader) {
    Start();
    Play({
        {"close without an object", [this] { return Close(); }, 0, false},
        {"bound calls on the empty variable",
         [this] { return BindShared() + SetFile("X.DBF") + GetFile() + Write() + Fetch(); }, 0, false},
        {"layout", [this] { return LoadLayout(); }, 1, true},
        {"file", [this] { return SetFile("W.DBF"); }, 1, true},
        {"create", [this] { return Create(); }, 1, true},
        {"write", [this] { return Write(); }, 1, true},
        {"write again", [this] { return Write(); }, 1, true},
        {"close", [this] { return Close(); }, 1, false},
        {"fetch after the close", [this] { return Fetch(); }, 0, false},
        {"reader's layout", [this] { return LoadLayout(); }, 1, true},
        {"reader's file", [this] { return SetFile("W.DBF"); }, 1, true},
        {"open", [this] { return Open(); }, 1, true},
        {"first record", [this] { return ReadNext(); }, 1, true},
        {"second record", [this] { return ReadNext(); }, 1, true},
        {"past the last", [this] { return ReadNext(); }, 0, true},
        {"reader's close", [this] { return Close(); }, 1, false},
    });
    // Closing without an object still tells TEMBAROK; every open and close is heard, and the
    // reader's last fetch reaches the record hook as 0.
    EXPECT_EQ(CallsOf(kFileHook),
              (std::vector<std::string>{"2, \"\"", "100, \"\"", "2, \"\"", "100, \"\"", "2, \"\""}));
    // Three entries for three reads: two records and the end. The two writes do not appear.
    EXPECT_EQ(CallsOf(kRecordHook), (std::vector<std::string>{"1, \"\"", "1, \"\"", "0, \"\""}));
}

// A sum tells how far a step got: for the missing file, SetFile gives 1 and Open 0, so 1 is
// expected, while the new file gives 1 + 1 = 2. After each failure the variable is empty, and the
// next layout publishes an object again.
TEST_F(ExLayerTest, FailedLayoutOrOpenForgetsTheObjectAndTheNextLayoutStartsAfresh) {
    Start();
    Play({
        {"missing layout", [this] { return Call<test_exchange::f_ExLoadLayout_>("QZSYS:EXT\\TST\\NONE.EXT"); }, 0,
         false},
        {"layout", [this] { return LoadLayout(); }, 1, true},
        {"missing file", [this] { return SetFile("NONE.DBF") + Open(); }, 1, false},
        {"layout again", [this] { return LoadLayout(); }, 1, true},
        {"file", [this] { return SetFile("NEW.DBF") + Create(); }, 2, true},
        {"close", [this] { return Close(); }, 1, false},
    });
    EXPECT_EQ(Notes(), (std::vector<std::string>{
                           "exchange: QZSYS:EXT\\TST\\NONE.EXT: the layout cannot be read",
                           "exchange: " + PathOf("NONE.DBF") + ": cannot be opened: No such file or directory",
                       }));
}

// The first argument of Start turns debug mode on. The sum 3 means that layout, file and create
// each answered 1, so one open is pending when the module is unloaded.
TEST_F(ExLayerTest, OpenLeftWithoutItsCloseIsReportedInDebugMode) {
    Start(true);
    ASSERT_EQ(LoadLayout() + SetFile("OPEN.DBF") + Create(), 3);
    // Unloading is what sets off the check; until then nothing has been reported.
    Host().loader().Unload("TestExchange");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Выход из модуля");
    EXPECT_EQ(Boxes()[0].text.substr(0, Boxes()[0].text.find("\n\nOwner: ")),
              "TestExchange\nНе вызван деструктор для метода\nExOpenCreateAppend (1)");
    // Unloading also empties the variable, although no close was called.
    EXPECT_EQ(Published().value.pointer, nullptr);
}

// The counterpart of the test above: WriteFile closes what it opens, so unloading in debug mode
// shows no box.
TEST_F(ExLayerTest, ClosedPairIsNotReportedInDebugMode) {
    Start(true);
    ASSERT_TRUE(WriteFile(kDbfLayout, PathOf("PAIR.DBF"), {{"Итог", 1, "", 0}}));
    Host().loader().Unload("TestExchange");
    EXPECT_TRUE(Boxes().empty());
}

// The hook reads the import's published object for its calls only: the next export of the module
// creates an object of its own instead of using the import's, which the import has released.
TEST_F(ExLayerTest, AfterAHookReadAnImportsFileTheNextExportGetsAFreshObject) {
    Start();
    ASSERT_TRUE(WriteFile(kDbfLayout, PathOf("IN.DBF"), {{"Первая", 100, "", 1}}));
    // TestExchange is named as the hook module for import 114, so it is called while the import
    // holds its own object.
    Host().universalImport().SetHookModule(114, "TestExchange");
    ASSERT_EQ(Host().universalImport().Run(114, PathOf("IN.DBF"), kDbfLayout, 0), 1);
    // The import has ended and left no object behind, so the next layout must create one.
    EXPECT_EQ(Published().value.pointer, nullptr);

    EXPECT_TRUE(WriteFile(kDbfLayout, PathOf("OUT.DBF"), {{"Вторая", 200, "", 2}}));
    // Reading back only the second record shows that nothing of the import's file got into the new
    // one.
    EXPECT_EQ(ReadFile(kDbfLayout, PathOf("OUT.DBF")), (std::vector<FileRecord>{{"Вторая", 200, "", 2}}));
}

}  // namespace
}  // namespace velta::test

// TEMBAROK's import run: the file opened through the component and published for the hook of the
// database's module, the protocol lines, the skipped records and the total.
#include "tembarok/universal_import.h"
#include "exchange_fixture.h"

namespace velta::test {
namespace {

// Gives each test a file of three records, whose bytes 1 to 3 match their positions, and ties
// database 114 to TestExchange.
class UniversalImportTest : public ExchangeTest {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(WriteFile(kDbfLayout, PathOf("SMT.DBF"),
                              {{"Первая", 100, "", 1}, {"Вторая", 200, "", 2}, {"Третья", 300, "", 3}}));
        // Drops what starting and writing logged, because the tests compare the whole list of
        // notes.
        Host().transcript().Clear();
        Host().universalImport().SetHookModule(114, "TestExchange");
    }
    host::UniversalImport& Import() { return Host().universalImport(); }
};

TEST_F(UniversalImportTest, HookReadsThePublishedFileAndTheTotalFollows) {
    // Records count from 1, so this leaves out Вторая: the protocol goes from record 1 to 3 and
    // the total is 2. Record 0 is the line for the file itself.
    Import().SkipRecords({2});
    EXPECT_EQ(Import().Run(114, PathOf("SMT.DBF"), kDbfLayout, 1), 1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{
                           "import protocol: record 0: file " + PathOf("SMT.DBF") + " mode 1",
                           "import protocol: record 1: Первая",
                           "import protocol: record 3: Третья",
                           "import total: 2 records imported",
                       }));
    // The published file is withdrawn after the run, and the module is back at the single load
    // made by Start.
    EXPECT_EQ(Published().value.pointer, nullptr);
    EXPECT_EQ(Host().loader().LoadCount("TestExchange"), 1);
}

TEST_F(UniversalImportTest, ImportThatCannotRunSaysWhy) {
    struct Case {
        int database;
        const char* module;
        const char* file;
        std::string note;
    };
    // Each case fails at a later stage: no hook for the database, no such export, no such module,
    // no such file. The last reason comes from the exchange component, hence its other prefix.
    const Case cases[] = {
        {120, "TestExchange", "SMT.DBF", "import: database 120 has no import hook"},
        {118, "TestFields", "SMT.DBF", "import: TestFields has no hook _Import_ChngSmt"},
        {118, "NoSuchModule", "SMT.DBF", "import: module NoSuchModule cannot be loaded"},
        {114, "TestExchange", "NONE.DBF",
         "exchange: " + PathOf("NONE.DBF") + ": cannot be opened: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Host().transcript().Clear();
        Import().SetHookModule(c.database, c.module);
        EXPECT_EQ(Import().Run(c.database, PathOf(c.file), kDbfLayout, 0), 0);
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
        EXPECT_EQ(Published().value.pointer, nullptr);
    }
}

}  // namespace
}  // namespace velta::test

// The arena's import entry as the universal import finds it through the kernel's arena registry:
// the mode rules, the ids it handles, the data-set check, the tables held open around the
// obligation imports, the procedures it forwards to and the total protocol after every import.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "estimates/exports.h"
#include "organisation_network/exports.h"
#include "quilmar_fixture.h"
#include "tembarok/universal_import.h"
#include "velta/abi/procs/tembarok.h"

namespace velta::test {
namespace {

namespace tembarok = decl::tembarok;

// Calls the import entry through the pointer that the kernel's arena registry holds, so
// registration, signature and behaviour are tested together. The helpers read what the last import
// left in the transcript and the protocol.
class BudgetImportEntry : public QuilmarTest {
protected:
    // The order matters: the host must run before the arena can be linked, and the registry has
    // nothing to look up before the link. Each assertion guards the next step, since a null arena
    // must not be dereferenced.
    void SetUp() override {
        Start();
        ASSERT_EQ(Main("LinkArena"), 1);
        const ModuleExports* arena = Host().kernel().Arena(tembarok::kImportArena);
        ASSERT_NE(arena, nullptr);
        ASSERT_STREQ(arena->list[0].name, tembarok::kImportArenaEntry);
        // The procedure is held without its type, so this comparison is what justifies the cast on
        // the next line.
        ASSERT_EQ(arena->list[0].signature, kSignatureOf<tembarok::ArenaImportEntry>);
        entry_ = reinterpret_cast<tembarok::ArenaImportEntry*>(arena->list[0].procedure);
    }
    // Undoes SetUp in reverse: the arena is unlinked before the base fixture tears down.
    // googletest runs this even when an assertion in SetUp failed, so the unlink may come without
    // a successful link, and its answer is ignored.
    void TearDown() override {
        Main("UnlinkArena");
        QuilmarTest::TearDown();
    }
    // Takes the mode before the data so that the data can default to null; the entry itself
    // expects them the other way round. Clearing the transcript first means that calls read
    // afterwards belong to this import alone.
    int Import(uint32_t database, uint16_t dataSet, uint8_t mode, void* data = nullptr) {
        Host().transcript().Clear();
        // Has to stay in scope until the entry has returned, so it is a named local and not a
        // temporary.
        host::ModuleCall call(Host());
        return entry_(database, dataSet, data, mode);
    }
    // Keeps whole lines, not a number, so a missing total and a doubled one both fail a comparison
    // with a one-line list.
    std::vector<std::string> Totals() const {
        std::vector<std::string> totals;
        for (const std::string& line : ImportProtocol())
            if (line.starts_with("import total: ")) totals.push_back(line);
        return totals;
    }

private:
    tembarok::ArenaImportEntry* entry_ = nullptr;
};

const std::vector<std::string> kTotalZero = {"import total: 0 records imported"};

// One call and everything it may leave behind. The lists are compared whole, so an empty one means
// that no box, or no total, is allowed.
struct EntryCase {
    const char* name;
    uint32_t database;
    uint16_t dataSet;
    uint8_t mode;
    int answer;
    std::vector<std::string> boxes;
    std::vector<std::string> totals;
};

// Modes 2, 3 and 4 only answer: no total is written, and mode 4 says 1 even for id 500. Modes 0
// and 1 reach the import and end with a total, also when the id or the data set is refused.
TEST_F(BudgetImportEntry, AnswersByModeIdAndDataSet) {
    const std::string wrongDatabase = "Error | Quilmar s_ImportDataSet\nНеверный идентификатор базы данных = ";
    const std::string wrongDataSet = "Error | Quilmar s_ImportDataSet\nНеверный идентификатор набора данных = ";
    // The refused ids sit at the edges: 45 and 120 lie just outside the handled 46 to 119, and 117
    // is a hole within them. 0xFFFFFFFF must be printed as 4294967295; a signed conversion would
    // show -1. Id 47 gives no box for data set 1 but does for data set 0, so the data set is
    // checked even there.
    const EntryCase cases[] = {
        {"mode 2 asks", 115, 1, 2, 0, {}, {}},
        {"mode 3 asks", 46, 7, 3, 0, {}, {}},
        {"mode 4 agrees, whatever the id", 500, 9, 4, 1, {}, {}},
        {"the reserved id", 47, 1, 0, 0, {}, kTotalZero},
        {"the planned sums, their dialog cancelled", 46, 1, 1, 0, {}, kTotalZero},
        {"estimates without Tervane", 114, 1, 0, 0, {}, kTotalZero},
        {"network without Molvex", 119, 1, 0, 0, {}, kTotalZero},
        {"below the table", 45, 1, 0, 0, {wrongDatabase + "45"}, kTotalZero},
        {"above the table", 120, 1, 0, 0, {wrongDatabase + "120"}, kTotalZero},
        {"a gap in the table", 117, 1, 0, 0, {wrongDatabase + "117"}, kTotalZero},
        {"an id as unsigned", 0xFFFFFFFFu, 1, 0, 0, {wrongDatabase + "4294967295"}, kTotalZero},
        {"planned sums of data set 2", 46, 2, 0, 0, {wrongDataSet + "2"}, kTotalZero},
        {"reserved of data set 0", 47, 0, 0, 0, {wrongDataSet + "0"}, kTotalZero},
        {"legal obligations of data set 2", 115, 2, 0, 0, {"Error | Quilmar s_Imp+-= 2"}, kTotalZero},
        {"estimate changes of data set 65535", 118, 65535, 0, 0, {"Error | Quilmar s_Imp+-= 65535"}, kTotalZero},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(c.database, c.dataSet, c.mode), c.answer);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Totals(), c.totals);
        // Id 115 with data set 2 matters most here: the data set is refused before any of the
        // obligation tables is opened.
        EXPECT_EQ(CallsOf("MALTORN.s_OpenBase_("), std::vector<std::string>{});
    }
}

TEST_F(BudgetImportEntry, HoldsTheObligationTablesOpenAroundTheImportInOrder) {
    // Builds the expected calls: every open, then every close in the same order, not reversed. For
    // tables A and B that is open A, open B, close A, close B.
    const auto opened = [](std::vector<std::string> tables) {
        std::vector<std::string> calls;
        for (const std::string& table : tables)
            calls.push_back("MALTORN.s_OpenBase_(" + table + ", 0, 2, \"Quilmar\")");
        for (const std::string& table : tables) calls.push_back("MALTORN.s_CloseBase_(" + table + ", 0, \"Quilmar\")");
        return calls;
    };
    struct Case {
        uint32_t database;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {115, opened({"RubD2", "RubRec", "SOu", "RubKEKV", "DogIsp"})},
        {116, opened({"RubD2", "RubRec", "SOu", "RubKEKV", "RubFKEK", "DogIsp", "RubFin"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        // The answer is 1 although the total is 0: it reports that the import ran, not that
        // records came in.
        EXPECT_EQ(Import(c.database, 1, 0), 1);
        // Opens and closes are fetched in one list, so a table closed too early would show up as a
        // wrong order.
        EXPECT_EQ(CallsOfAny({"MALTORN.s_OpenBase_(", "MALTORN.s_CloseBase_("}), c.calls);
        EXPECT_EQ(Totals(), kTotalZero);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

// What a forwarded procedure received, and the records it says it imported.
struct Received {
    void* data = nullptr;
    int32_t* count = nullptr;
    // No uint8_t mode can equal -1, so a record that was never filled cannot pass for a received
    // call.
    int mode = -1;
    std::string procedure;
};
// Global because the registered procedures are plain functions with no context argument to carry a
// result.
Received g_received;

// Instantiated once per declaration, which lets one body record which procedure was called. It
// adds 3 to the counter instead of setting it, so a counter that did not start at zero would show
// in the total.
template <class Decl>
int32_t Receive(void* data, int32_t* count, uint8_t mode) {
    g_received = {data, count, mode, Decl::kName};
    *count += 3;
    return 1;
}

TEST_F(BudgetImportEntry, ForwardsEstimatesAndTheNetworkByNameWithItsArgumentsUnchanged) {
    // The procedures are registered before the first import; without the two modules, ids 114 and
    // 119 answer 0, as the mode test shows.
    Host().linker().HostModule("Tervane").Add<decl::tervane::_Import_Smt_, &Receive<decl::tervane::_Import_Smt_>>();
    Host()
        .linker()
        .HostModule("Tervane")
        .Add<decl::tervane::_Import_ChngSmt, &Receive<decl::tervane::_Import_ChngSmt>>();
    Host().linker().HostModule("Molvex").Add<decl::molvex::_Import_FPO, &Receive<decl::molvex::_Import_FPO>>();
    struct Case {
        uint32_t database;
        const char* procedure;
    };
    for (const Case& c : {Case{114, "_Import_Smt_"}, Case{118, "_Import_ChngSmt"}, Case{119, "_Import_FPO"}}) {
        SCOPED_TRACE(c.database);
        // Only its address is used, as a pointer value that can be recognised on arrival.
        int script = 0;
        // Without the reset, the record of the previous case could hide a procedure that was not
        // called.
        g_received = {};
        // Mode 7 is none of the modes answered on the spot, so it must reach the procedure as it
        // is.
        EXPECT_EQ(Import(c.database, 1, 7, &script), 1);
        EXPECT_EQ(g_received.procedure, c.procedure);
        EXPECT_EQ(g_received.data, &script);
        EXPECT_NE(g_received.count, nullptr);
        EXPECT_EQ(g_received.mode, 7);
        // Each case expects 3, not 3, 6 and 9, so the count starts afresh with every import.
        EXPECT_EQ(Totals(), std::vector<std::string>{"import total: 3 records imported"});
    }
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

// TEMBAROK's run hands the planned sums to the arena: Quilmar loaded, the arena linked, the entry
// called with data set 1 (its 0 is the run's answer and the total is the entry's), the arena unlinked
// and the module unloaded. Without the module the run does not happen.
TEST_F(QuilmarTest, TheUniversalImportRunsThroughTheArena) {
    struct Case {
        const char* name;
        std::filesystem::path moduleDir;
        bool ran;
        std::vector<std::string> protocol;
    };
    const Case cases[] = {
        {"the arena's module at hand", BinaryDir() / "modules", true, {"import total: 0 records imported"}},
        {"no arena's module", BinaryDir() / "test-modules", false, {"import: module Quilmar cannot be loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::HostConfig config = Config();
        config.moduleDir = c.moduleDir;
        // Each case needs a host of its own, because the module directory is part of the
        // configuration it starts with.
        StartHost(config);
        const auto file = Host().config().dataRoot / "PLAN.TXT";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the import reads it.
        std::ofstream(file) << ";;;B1\r\n";
        Host().transcript().Clear();
        // The answer is 0 whether or not the import ran, so only Ran() and the protocol tell the
        // two cases apart.
        EXPECT_EQ(Host().universalImport().Run(46, file.string(), "QZSYS:EXT\\TST\\IMP_REC.EXT", 0), 0);
        EXPECT_EQ(Host().universalImport().Ran(), c.ran);
        EXPECT_EQ(ImportProtocol(), c.protocol);
        const std::vector<std::string> arena = {"MALTORN.s_MM_RegisterArena_(ptr)",
                                                "MALTORN.s_MM_UnRegisterArena_(ptr)"};
        EXPECT_EQ(CallsOfAny({"MALTORN.s_MM_RegisterArena_", "MALTORN.s_MM_UnRegisterArena_"}),
                  c.ran ? arena : std::vector<std::string>{});
        EXPECT_EQ(Host().loader().Find("Quilmar"), nullptr);
        // Ends this case's host before the next one starts. The framework calls TearDown once more
        // after the test body.
        TearDown();
    }
}

}  // namespace
}  // namespace velta::test

// The budget importers' record loop as the universal import runs it through a hook: the records
// taken into the importer's layout, the obligations' counterparty type set before the script, the
// skip test of the planned sums only, the stop by Esc and the kernel's question, and the file read
// anew from variable 19 at each import of the same load.
#include <fstream>
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "tembarok/universal_import.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace test_quilmar_routines = decl::test_quilmar_routines;

constexpr const char* kLayout = "QZSYS:EXT\\TST\\IMP_REC.EXT";
constexpr int kPlanned = 0;
constexpr int kLegal = 1;
constexpr int kFinancial = 2;

class BudgetRecordLoop : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines");
        Host().universalImport().SetHookModule(114, "TestQuilmarRoutines");
    }
    // Columns: DCCD;PTN;FDCCD;NUM
    int Import(int kind, const std::vector<std::string>& lines, const std::string& name = "REC.TXT") {
        Call<test_quilmar_routines::f_SetRecordLoop_>(kind);
        const auto path = Host().config().dataRoot / name;
        std::ofstream file(path, std::ios::binary);
        for (const std::string& line : lines) file << line << "\r\n";
        file.close();
        Host().transcript().Clear();
        return Host().universalImport().Run(114, path.string(), kLayout, 0);
    }
};

TEST_F(BudgetRecordLoop, ReadsEachRecordAsItsImporterDoes) {
    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> lines;
        std::vector<int> skipped;
        std::vector<std::string> protocol;
    };
    const Case cases[] = {
        {"legal obligations take the type 1 whatever the file says",
         kLegal,
         {"A-1;0;;", "A-2;;;"},
         {2},
         {"A-1|1", "A-2|1", "import total: 2 records imported"}},
        {"financial obligations alike, each record's layout cleared",
         kFinancial,
         {";;F-1;", ";;;"},
         {},
         {"F-1|1", "|1", "import total: 2 records imported"}},
        {"planned sums skip and count nothing themselves",
         kPlanned,
         {";;;B1", ";;;B2", ";;;B3"},
         {2},
         {"B1", "B3", "import total: 0 records imported"}},
        {"an empty source ends the loop at once", kLegal, {}, {}, {"import total: 0 records imported"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host().universalImport().SkipRecords({c.skipped.begin(), c.skipped.end()});
        EXPECT_EQ(Import(c.kind, c.lines), 1);
        EXPECT_EQ(ImportProtocol(), c.protocol);
    }
}

TEST_F(BudgetRecordLoop, EscConfirmedStopsAnObligationImportWithTwo) {
    for (int kind : {kLegal, kFinancial}) {
        SCOPED_TRACE(kind);
        Host().windows().PressKey(kEventEsc);
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        EXPECT_EQ(Import(kind, {"A-1;;F-1;", "A-2;;F-2;"}), 2);
        EXPECT_EQ(ImportProtocol(), std::vector<std::string>{"import total: 0 records imported"});
        EXPECT_EQ(CallsOf("MALTORN.s_QueryBox_("), std::vector<std::string>{"MALTORN.s_QueryBox_(13314, 1, ptr)"});
    }
    // Esc declined: the import goes on.
    Host().windows().PressKey(kEventEsc);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_EQ(Import(kLegal, {"A-1;;;"}), 1);
    EXPECT_EQ(ImportProtocol(), (std::vector<std::string>{"A-1|1", "import total: 1 records imported"}));
}

// TEMBAROK frees each import's file object at its end: the second import of the same load reads its
// own file, not the first one's freed object.
TEST_F(BudgetRecordLoop, EachImportReadsTheFileObjectOfItsOwnRun) {
    EXPECT_EQ(Import(kLegal, {"A-1;;;"}, "FIRST.TXT"), 1);
    EXPECT_EQ(Import(kLegal, {"C-1;;;", "C-2;;;"}, "SECOND.TXT"), 1);
    EXPECT_EQ(ImportProtocol(), (std::vector<std::string>{"C-1|1", "C-2|1", "import total: 2 records imported"}));
}

}  // namespace
}  // namespace velta::test

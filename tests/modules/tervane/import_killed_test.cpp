// An import is one transaction: killed halfway in another process, it leaves none of its records.
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "import_fixture.h"
#include "velta/abi/procs/tembarok.h"

namespace velta::test {
namespace {

using storage::testing::Channel;
using storage::testing::ChildProcess;

enum Signal : int64_t { kSeeded = 1, kHalfway = 2 };

constexpr const char* kLayout = "QZSYS:EXT\\TST\\IMP_SMT.EXT";

const Channel* g_parent = nullptr;
int g_records = 0;

// TEMBAROK's skip test runs once for every record read: at the third, two are written and the
// importer waits to be killed.
int PauseAtTheThirdRecord() {
    if (++g_records == 3) {
        g_parent->Send(kHalfway);
        pause();
    }
    return 0;
}

// The importer is forked before the test's own host opens the data.
class ImportKilledTest : public ImportTest {
protected:
    void SetUp() override {}
};

TEST_F(ImportKilledTest, AnImportKilledHalfwayLeavesNoneOfItsRecords) {
    const host::HostConfig config = Config(Module());
    const std::string file = (config.dataRoot / "SMT.TXT").string();
    ChildProcess importer([&config, &file](const Channel& parent) {
        parent.Receive();  // seeded
        host::Host host(config);
        if (host.loader().Load("Molvex") != 1) return 1;
        host.systemInfo().multiSite = 1;
        host.systemInfo().site = 3;
        g_parent = &parent;
        host.linker().HostModule("TEMBAROK").Replace<decl::tembarok::s_SysImp_IsRecSkiped_>(PauseAtTheThirdRecord);
        host.universalImport().Run(114, file, kLayout, 0);
        return 0;
    });
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the host opens the data only once the importer is forked
    ImportTest::SetUp();
    WriteFile("SMT.TXT",
              {"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00", "3100000000;42;1011010;2111;11;;;;;;;2.00;2.00",
               "9900000000;42;1011010;2111;12;;;;;;25010100;3.00;3.00",
               "3100000000;42;1011010;2111;12;;;;;;25020300;4.00;4.00"});
    importer.channel().Send(kSeeded);
    ASSERT_EQ(importer.channel().Receive(), kHalfway);
    importer.Kill();
    importer.Wait();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Tervane", 1), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshDet", 1), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace velta::test

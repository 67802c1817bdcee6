// Ports of the network services counted in the user's registry, which tests move to a file of
// their own.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "scratch_folder.h"
#include "service_files.h"

namespace velta::penrook {
namespace {

// Checks that CreatePort counts each kind of port separately and keeps the last number given in a
// registry file. The fixture points VELTA_REGISTRY at a path in a scratch folder before each test,
// so counting starts with no file there, and clears the variable afterwards. The tests read that
// file back, put a folder in its place, or let several processes count in it at once.
class Ports : public testing::Test {
protected:
    void SetUp() override { setenv("VELTA_REGISTRY", (folder_ / "registry").c_str(), 1); }
    void TearDown() override { unsetenv("VELTA_REGISTRY"); }
    ScratchFolder folder_;
};

TEST_F(Ports, CountFromTheBaseOfEachKind) {
    EXPECT_EQ(CreatePort(true), 50000);
    EXPECT_EQ(CreatePort(true), 50001);
    EXPECT_EQ(CreatePort(false), 55000);
    EXPECT_EQ(CreatePort(true), 50002);
    EXPECT_EQ(ReadWhole(folder_ / "registry"),
              "SOFTWARE\\VELTA\\RPC_MANAGER\\PORTBRK=55000\nSOFTWARE\\VELTA\\RPC_MANAGER\\PORTSRV=50002\n");
}

TEST_F(Ports, AnswerZeroWhenTheCounterCannotBeStored) {
    std::filesystem::create_directory(folder_ / "registry");
    EXPECT_EQ(CreatePort(true), 0);
}

TEST_F(Ports, AreNeverHandedOutTwiceByProcessesAtOnce) {
    constexpr int kProcesses = 4;
    constexpr int kEach = 25;
    for (int p = 0; p < kProcesses; ++p) {
        if (fork() == 0) {
            {
                // The inner block closes the stream before _exit, which runs no destructors and
                // would lose the buffered numbers.
                std::ofstream out(folder_ / ("ports." + std::to_string(p)));
                for (int i = 0; i < kEach; ++i) out << CreatePort(true) << "\n";
            }
            _exit(0);
        }
    }
    for (int p = 0; p < kProcesses; ++p) wait(nullptr);
    std::set<int> ports;
    for (int p = 0; p < kProcesses; ++p) {
        std::ifstream in(folder_ / ("ports." + std::to_string(p)));
        for (int port; in >> port;) ports.insert(port);
    }
    // The set drops repeats, so 4 × 25 = 100 entries running from 50000 to 50099 mean no port was
    // given twice and none was skipped.
    EXPECT_EQ(ports.size(), static_cast<size_t>(kProcesses * kEach));
    EXPECT_EQ(*ports.begin(), 50000);
    EXPECT_EQ(*ports.rbegin(), 50000 + kProcesses * kEach - 1);
}

}  // namespace
}  // namespace velta::penrook

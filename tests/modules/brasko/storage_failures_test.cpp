// Storage that fails under the obligation editor and the deletion: the user is told what failed,
// in a box of the interface, never in a developer's report and never not at all.
#include "brasko_fixture.h"
#include "child_process.h"
#include "core/loader.h"
#include "maltorn/boxes.h"
#include "storage/connection.h"

namespace velta::test {
namespace {

using storage::testing::Channel;
using storage::testing::ChildProcess;

// The register's table cannot be opened: a table of its name without the platform's columns is
// already in the database when Brasko starts. The module does not run without it, so no editor or
// deletion ever reads a closed register.
TEST_F(HostTest, BraskoWhoseRegisterDoesNotOpenIsRefused) {
    host::HostConfig config = TestConfig();
    config.moduleDir = BinaryDir() / "modules";
    StartHost(config);
    Host().platform().baseService().Catalogue().WorkConnection().Execute("CREATE TABLE RubFin (RubFin_Rcd INTEGER)");
    standins::RegisterNeighbours(Host());
    EXPECT_EQ(Host().loader().Load("Brasko"), 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].title, "Ошибка");
    EXPECT_EQ(Boxes()[0].text.substr(0, Boxes()[0].text.find("Модуль")), "Не удалось открыть базу RubFin\n");
    EXPECT_EQ(Host().loader().Find("Brasko"), nullptr);
    EXPECT_EQ(Host().linker().Find("Brasko", "f_RubFinEdtDoc_"), nullptr);
}

enum Signal : int64_t { kSeeded = 1, kHeld = 2, kRelease = 3 };

// Another process keeps the lock store busy with a write of its own until told.
int HoldLockStore(const std::filesystem::path& dataRoot, const Channel& parent) {
    parent.Receive();  // seeded
    storage::Connection locks(dataRoot / "srv" / "velta-locks.db", std::chrono::milliseconds(0));
    locks.Execute("BEGIN EXCLUSIVE");
    parent.Send(kHeld);
    parent.Receive();
    locks.Execute("ROLLBACK");
    return 0;
}

class BusyLockStoreTest : public BraskoTest {
protected:
    void Configure(host::HostConfig& config) override { config.busyTimeout = std::chrono::milliseconds(50); }
};

TEST_F(BusyLockStoreTest, DeletingAndEditingSayTheLockStoreIsBusy) {
    ChildProcess holder(
        [dataRoot = TestConfig().dataRoot](const Channel& parent) { return HoldLockStore(dataRoot, parent); });
    Start();
    SeedCommitment();
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    holder.channel().Send(kSeeded);
    ASSERT_EQ(holder.channel().Receive(), kHeld);

    Host().boxes().PushAnswer(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinDelDoc_>(7, uint8_t{0}), 0);
    Script().Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 0);
    const std::string busy =
        "Блокировка | Запись таблицы RubFin не удалось заблокировать: хранилище блокировок занято или доступно только "
        "для чтения";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Сообщение | Удалить документ?", busy, busy}));
    EXPECT_EQ(Rows("SELECT RubFin_Rcd FROM RubFin", 1), std::vector<std::string>{"7"});
    holder.channel().Send(kRelease);
    EXPECT_EQ(holder.Wait(), 0);
}

}  // namespace
}  // namespace velta::test

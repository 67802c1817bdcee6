// Two stations on one obligation: the editor holds the obligation's record lock from load to close,
// so the other station can neither edit nor delete it meanwhile, and is told why.
#include "brasko_fixture.h"
#include "child_process.h"
#include "core/linker.h"
#include "maltorn/boxes.h"
#include "velta/abi/procs/caspin.h"

namespace velta::test {
namespace {

using storage::testing::Channel;
using storage::testing::ChildProcess;

enum Signal : int64_t { kSeeded = 1, kEditing = 2, kGoOn = 3 };

const std::string kLocked = "Блокировка | Запись таблицы RubFin занята другим пользователем";

const Channel* g_parent = nullptr;

// Station 2 stops in the save of its editor, with the obligation loaded, until the parent says.
int WaitInSave(decl::caspin::DocCard* card, decl::caspin::DocPresent, decl::caspin::DocPresent) {
    if (card->stage != 3) return 1;  // the script runs on field changes too
    g_parent->Send(kEditing);
    g_parent->Receive();
    return 1;
}

// Station 2 edits obligation 7 and saves it; its answer goes to the parent.
int EditAsStation2(host::HostConfig config, const Channel& parent) {
    g_parent = &parent;
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    standins::RegisterNeighbours(host);
    if (host.loader().Load("Brasko") != 1) return 1;
    host.linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_RunPreTrScript_>(WaitInSave);
    host.windows().script().Type("registration", "Станция 2").Press(kEventOk);
    auto edit =
        reinterpret_cast<decl::brasko::f_RubFinEdtDoc_::Signature*>(host.linker().Find("Brasko", "f_RubFinEdtDoc_"));
    parent.Send(edit(7, 0, 1, nullptr));
    return 0;
}

class EditingLockTest : public BraskoTest {
protected:
    host::HostConfig Station2Config() {
        host::HostConfig config = TestConfig();
        config.moduleDir = BinaryDir() / "modules";
        config.developer = true;
        return config;
    }
    std::vector<std::string> Registrations() { return Rows("SELECT RubFin_RegNum FROM RubFin ORDER BY 1", 1); }
};

TEST_F(EditingLockTest, WhileOneStationEditsTheOtherCanNeitherEditNorDelete) {
    ChildProcess station2(
        [config = Station2Config()](const Channel& parent) { return EditAsStation2(config, parent); });
    Start();
    SeedCommitment();
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kEditing);

    Script().Type("registration", "Станция 1").Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 0);
    Host().boxes().PushAnswer(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinDelDoc_>(7, uint8_t{0}), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kLocked, "Сообщение | Удалить документ?", kLocked}));
    EXPECT_EQ(Registrations(), std::vector<std::string>{"Р-7"});

    // Viewing needs no lock.
    Script().Clear();
    Script().Press(kEventEsc);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{0}, nullptr), 0);
    EXPECT_TRUE(Script().Empty());
    EXPECT_EQ(BoxTexts().size(), 3u);

    station2.channel().Send(kGoOn);
    EXPECT_EQ(station2.channel().Receive(), 1);
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_EQ(Registrations(), std::vector<std::string>{"Станция 2"});

    // Closed on the other station, the obligation is free again.
    Host().transcript().Clear();
    Script().Clear();
    Script().Type("registration", "Станция 1").Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Registrations(), std::vector<std::string>{"Станция 1"});
}

}  // namespace
}  // namespace velta::test

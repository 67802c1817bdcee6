// A flow whose row another station holds: its postings are not edited and the group operation
// passes it by, with the second station a process of its own.
#include <string>
#include <vector>

#include "child_process.h"
#include "core/linker.h"
#include "dobrant_fixture.h"
#include "lantem/typical_operations.h"
#include "peldor/postings.h"
#include "quentar/module_state.h"
#include "query_rows.h"
#include "routines_exports.h"
#include "task_state.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace test_dobrant_routines = decl::test_dobrant_routines;
namespace testing = storage::testing;

// Both processes use this record number, so it must be one of the two that SeedFlows inserts.
constexpr int32_t kLockedFlow = 5;
constexpr uint32_t kMarks = 501;
constexpr int kGroupOperation = 290;
using decl::maltorn::kAnswerYes;
constexpr int32_t kOperation = 70;

// Fixes the day the module sees at 14 August 2026, after both flows' dates, so the result does not
// depend on when the test runs.
uint16_t ServerDate(int) { return values::MakeDate(14, 8, 2026); }

// Station 2 locks flow 5 once the parent has seeded it and holds the lock until told.
int HoldFlowAsStation2(host::HostConfig config, const testing::Channel& parent) {
    // The config is this function's own copy, so the parent's station is unaffected; it has to be
    // set before the host is built from it.
    config.station = 2;
    // Blocks until the rows exist; building the host or locking earlier would race with the
    // parent's start and seeding.
    parent.Receive();  // seeded
    host::Host host(config);
    TableDescr finFlow = obligations::g_finFlowTable;
    // The local copy starts with no open table, so Open works for this process's host and leaves
    // the module's shared descriptor untouched.
    finFlow.openTable = nullptr;
    if (host.platform().baseService().Open(&finFlow, 2) != 1) return 1;
    auto lock = reinterpret_cast<decl::maltorn::s_LockRecordAbsPrm_::Signature*>(
        host.linker().Find("MALTORN", "s_LockRecordAbsPrm_"));
    // The parent goes on only if this result is 1, which proves that the lock is held before the
    // module runs.
    parent.Send(lock(&finFlow, kLockedFlow, "station2", 1));
    // Waiting here keeps the host, and with it the lock, alive while the parent makes its checks.
    parent.Receive();  // release
    return 0;
}

class LockedFlowTest : public DobrantTest {
protected:
    void SeedFlows() {
        // The replacement goes into the running host's linker, so Start must come before
        // SeedFlows.
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(&ServerDate);
        auto& db = Service().Catalogue().WorkConnection();
        // The flows differ only in record, date and sum, and both dates fall after the period
        // start below, so the lock alone sets flow 5 apart.
        db.Execute(
            "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_OprDat, Flow_Type, Flow_Stt, Flow_Sm) VALUES "
            "(4, 3, '2026-08-03', 0, 1, 10), (5, 3, '2026-08-10', 0, 1, 20)");
        db.Execute("INSERT INTO AccPeriod (Prd_Kind, Prd_Dat) VALUES (6, '2026-08-01')");
    }
    // Keeps just the two calls that show a flow being generated; substr(7) cuts the "PELDOR."
    // prefix.
    std::vector<std::string> Generations() const {
        std::vector<std::string> calls;
        for (const std::string& call : Calls())
            if (call.starts_with("PELDOR.f_Entry_LoadMode_") || call.starts_with("PELDOR.f_Entry_GenPrw_"))
                calls.push_back(call.substr(7));
        return calls;
    }
};

TEST_F(LockedFlowTest, TheEditorOfAFlowLockedByAnotherStationDoesNotOpen) {
    const host::HostConfig config = TestConfig();
    // The child is created before this process starts its host and then sits in its first Receive.
    testing::ChildProcess station2(
        [config](const testing::Channel& parent) { return HoldFlowAsStation2(config, parent); });
    Start("TestDobrantRoutines");
    SeedFlows();
    station2.channel().Send(1);
    ASSERT_EQ(station2.channel().Receive(), 1);
    // An editor run is scripted, so an editor that opened by mistake would be recorded and caught
    // by the checks below.
    Host().postings().ScriptEditorRun({1, std::nullopt});
    EXPECT_EQ(Call<test_dobrant_routines::f_EditFlowPostings_>(kLockedFlow), 0);
    EXPECT_FALSE(Host().postings().lastEditorCall().has_value());
    for (const std::string& call : Calls()) EXPECT_FALSE(call.starts_with("PELDOR.")) << call;
    // The seed leaves Flow_CdUsr out; a 0 shows that the refused edit wrote no user into the row.
    EXPECT_EQ(QueryRows(Service().Catalogue().WorkConnection(), "SELECT Flow_CdUsr FROM FinFlow WHERE Flow_Rcd = 5", 1),
              (std::vector<std::string>{"0"}));
    station2.channel().Send(1);
    EXPECT_EQ(station2.Wait(), 0);
}

TEST_F(LockedFlowTest, TheGroupOperationPassesByAFlowLockedByAnotherStation) {
    host::HostConfig config = TestConfig();
    config.moduleDir = BinaryDir() / "modules";
    testing::ChildProcess station2(
        [config](const testing::Channel& parent) { return HoldFlowAsStation2(config, parent); });
    Start();
    SeedFlows();
    // A zeroed state means group 0, under which the marks are records of FinFlow.
    dobrant::FlowTaskState state{};
    host::ModuleState::LoadSaveTaskStt(1, 0, Host().systemInfo().user, 166, &state, sizeof state);
    // Both flows are marked, so flow 5 can be missing from the result only because it was passed
    // by.
    for (int32_t record : {4, 5}) Call<decl::quentar::s_MarkRecordAbs_>(kMarks, record, record, 1);
    station2.channel().Send(1);
    ASSERT_EQ(station2.channel().Receive(), 1);
    host::QueueOperationChoice(kOperation);
    host::SetOperationOptions(kOperation, 0);
    // The answer is queued ahead of the press because the question comes up while the command
    // runs.
    Script().Select("flows", 1).Press(kEventMenuStates).Answer(kAnswerYes).Press(kGroupOperation).Close();
    RunMain("Dobrant");
    // Only flow 4 appears; without respect for the lock a second pair of calls would follow,
    // starting with f_Entry_LoadMode_(3, 5, ...).
    EXPECT_EQ(Generations(), (std::vector<std::string>{
                                 "f_Entry_LoadMode_(3, 4, 70, 1, 0, 0)",
                                 "f_Entry_GenPrw_(70, Flow_Sm, 0, 54636, Flow_ValCur, 0, 3, 0, 0, 0, 0)",
                             }));
    station2.channel().Send(1);
    EXPECT_EQ(station2.Wait(), 0);
}

}  // namespace
}  // namespace velta::test

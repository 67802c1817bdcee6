// Ardelin loaded from the product modules' folder on the fixture of the obligation modules, with
// the server date fixed, the register run as the host runs a module's task, and its task state
// as QUENTAR keeps it.
#pragma once

#include <string>
#include <vector>

#include "brasko_fixture.h"
#include "commitment_register/exports.h"
#include "commitment_register/task_state.h"
#include "quentar/module_state.h"
#include "system/system_layer.h"
#include "velta/abi/procs/maltorn.h"

namespace velta::test {

using ardelin::RubTaskState;

constexpr uint32_t kRegisterTask = 401;

class ArdelinTest : public BraskoTest {
protected:
    void Configure(host::HostConfig& config) override { config.moduleDir = BinaryDir() / "modules"; }

    // Ardelin on a server date of 14 August 2026.
    void StartArdelin() {
        Start(1, "Ardelin");
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(&ServerDate);
    }

    // `_DornMain` as the host calls a module's main procedure; the window plays the script.
    int RunRegister() { return RunMain("Ardelin"); }

    RubTaskState StoredState() {
        RubTaskState state{};
        host::ModuleState::LoadSaveTaskStt(0, 0, Host().systemInfo().user, kRegisterTask, &state, sizeof state);
        return state;
    }
    void StoreState(const RubTaskState& state) {
        RubTaskState copy = state;
        host::ModuleState::LoadSaveTaskStt(1, 0, Host().systemInfo().user, kRegisterTask, &copy, sizeof copy);
    }

    // The pages the window showed, in order.
    std::vector<std::string> SelectedPages() {
        std::vector<std::string> pages;
        for (const std::string& call : Calls())
            if (call.starts_with("window.SelectPage(")) pages.push_back(call);
        return pages;
    }

    static uint16_t ServerDate(int) { return Day(14, 8, 2026); }
};

}  // namespace velta::test

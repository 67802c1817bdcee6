/*
 * Stores task states as raw bytes under their user and task numbers, so that a later load can take
 * them up again. InitModule and TermModule load and save for the user and task the host currently
 * reports; LoadSaveTaskStt takes the pair from its caller. All three end in Load or Save on the
 * current host's object.
 */
#include "module_state.h"

#include <algorithm>
#include <cstring>

#include "core/host.h"
#include "core/linker.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

ModuleState& Self() { return Host::Current()->moduleState(); }

// Printouts are not laid out on screen here; the call is noted.
int SetScreenForm(int) { return 1; }
// A group calculation of the scripts begins or ends; the calls are noted.
int GroupCalculation() { return 1; }

}  // namespace

ModuleState::ModuleState(Host& host)
    : host_(host), resourceRuns_(host.linker().HostModule("QUENTAR")), reportEngine_(host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<quentar::s_InitModule_, &ModuleState::InitModule>();
    quentar.Add<quentar::s_TermModule_, &ModuleState::TermModule>();
    quentar.Add<quentar::s_LoadSaveTaskStt_, &ModuleState::LoadSaveTaskStt>();
    quentar.Add<quentar::s_GetRepCargo_, &ModuleState::GetRepCargo>();
    quentar.Add<quentar::s_SetScreenForm_, &SetScreenForm>();
    quentar.Add<quentar::XScript_GrpCalcBeg_, &GroupCalculation>();
    quentar.Add<quentar::XScript_GrpCalcEnd_, &GroupCalculation>();
}

// Read anew on each call: if the user or task changes between InitModule and TermModule, the state
// is saved under the new pair.
ModuleState::Key ModuleState::Current() const { return {host_.systemInfo().user, host_.systemInfo().taskCode}; }

int ModuleState::Load(Key key, void* state, uint32_t size) const {
    if (state == nullptr) return 0;
    auto it = taskStates_.find(key);
    // Without a saved state the buffer keeps what the caller put there, and the answer is still 1.
    // The smaller size wins: 40 saved bytes read into 64 leave the last 24 as they were.
    if (it != taskStates_.end()) std::memcpy(state, it->second.data(), std::min<size_t>(size, it->second.size()));
    return 1;
}

int ModuleState::Save(Key key, const void* state, uint32_t size) {
    if (state == nullptr) return 0;
    const auto* bytes = static_cast<const uint8_t*>(state);
    // Replaces the former state whole, its length included.
    taskStates_[key].assign(bytes, bytes + size);
    return 1;
}

int ModuleState::InitModule(void* state, uint32_t size, int, int) { return Self().Load(Self().Current(), state, size); }
int ModuleState::TermModule(void* state, uint32_t size, int) { return Self().Save(Self().Current(), state, size); }

int ModuleState::LoadSaveTaskStt(int save, int, uint32_t user, uint32_t task, void* state, uint32_t size) {
    return save != 0 ? Self().Save({user, task}, state, size) : Self().Load({user, task}, state, size);
}

// Points into the object itself, so what the caller writes is what reportCargo() shows; the caller
// must not free it.
uint8_t* ModuleState::GetRepCargo() { return Self().reportCargo_.data(); }

}  // namespace velta::host

/*
 * Drives a closing run against the closer module and serves the phase procedures the module may
 * call meanwhile. A run loads the module, has its main procedure link the arena, steps the arena's
 * entry through the stages, then unlinks and unloads in reverse order. The procedures reach the
 * same ClosingHost through the current host, so the break counter is shared between a run and the
 * module's asks.
 */
#include "closing_host.h"

#include <string_view>
#include <utility>

#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"
#include "velta/abi/main_procedure.h"
#include "velta/abi/procs/mirago.h"

namespace velta::host {

namespace {

namespace mirago = decl::mirago;

// The obligations register's closer keeps the arena.
constexpr char kCloserModule[] = "Gostrel";

void Note(const std::string& text) { Host::Current()->transcript().Note(text); }

// The export holds an untyped procedure, so the signature must match along with the name before
// the cast. The list ends at an entry without a name.
mirago::CloserEntry* CloserEntryOf(const ModuleExports* arena) {
    if (arena == nullptr) return nullptr;
    for (const ExportEntry* entry = arena->list; entry != nullptr && entry->name != nullptr; ++entry)
        if (std::string_view(entry->name) == mirago::kClosingEntry &&
            entry->signature == kSignatureOf<mirago::CloserEntry>)
            return reinterpret_cast<mirago::CloserEntry*>(entry->procedure);
    return nullptr;
}

int OpenPhase(uint32_t message, int, int64_t steps, int) {
    Note("closing phase " + std::to_string(message) + ": " + std::to_string(steps) + " steps");
    return 1;
}
int IncPhase(int steps) {
    Note("closing phase: +" + std::to_string(steps));
    return 1;
}
int ShowPhase() { return 1; }
int ClosePhase() {
    Note("closing phase closed");
    return 1;
}
int CheckBreak() { return Host::Current()->closingHost().CheckBreak(); }

}  // namespace

ClosingHost::ClosingHost(Host& host, ArenaLookup arenaOf) : host_(host), arenaOf_(std::move(arenaOf)) {}

// Counts every ask and goes on answering 1 once the limit is reached: with BreakAt(3) the first
// two asks get 0, the third and all later ones 1.
int ClosingHost::CheckBreak() {
    ++asks_;
    return breakAt_ != 0 && asks_ >= breakAt_ ? 1 : 0;
}

int ClosingHost::Run(uint16_t date) {
    // The count starts afresh, so BreakAt refers to asks within one run; the limit itself stays
    // set for later runs.
    asks_ = 0;
    if (!host_.loader().Load(kCloserModule)) {
        Note(std::string("closing: module ") + kCloserModule + " cannot be loaded");
        return 0;
    }
    int answer = 0;
    if (ArenaWord("LinkArena")) {
        answer = RunStages(date);
        // Sent whatever the stages answered, so a refused closing does not leave the arena linked.
        ArenaWord("UnlinkArena");
    }
    // Also reached when the module has no main procedure, which balances the load above.
    host_.loader().Unload(kCloserModule);
    Note("closing answered " + std::to_string(answer));
    return answer;
}

int ClosingHost::RunStages(uint16_t date) {
    // The arena is looked up only here, after LinkArena was sent, because linking is what makes it
    // available.
    mirago::CloserEntry* entry = CloserEntryOf(arenaOf_(mirago::kClosingArena));
    if (entry == nullptr) {
        Note(std::string("closing: no arena ") + mirago::kClosingArena + " with its entry " + mirago::kClosingEntry);
        return 0;
    }
    mirago::ClosingObject object{date};
    // One object and one context serve all four stages, so whatever a stage changes in them is
    // seen by the next.
    mirago::ClosingContext context{mirago::kContextRestorePending};
    ModuleCall call(host_);
    // The order matters: the first stage to answer 0 ends the run, and the working stage is then
    // never called.
    for (int message : {mirago::kClosingRestore, mirago::kClosingSave, mirago::kClosingDate})
        if (entry(&object, &context, nullptr, message, nullptr) == 0) return 0;
    return entry(&object, &context, nullptr, mirago::kClosingWork, nullptr);
}

// True means that the main procedure was called; its own result is not looked at.
bool ClosingHost::ArenaWord(const char* word) {
    const MainProcedure main = host_.loader().FindMain(kCloserModule);
    if (main == nullptr) {
        Note(std::string("closing: module ") + kCloserModule + " has no main procedure");
        return false;
    }
    // The main procedure takes writable strings, so the constants are copied into locals that live
    // until it returns. The array ends in null, as is the custom for argv, and the count of 2
    // leaves that null out.
    std::string module = kCloserModule;
    std::string argument = word;
    char* argv[] = {module.data(), argument.data(), nullptr};
    ModuleCall call(host_);
    main(2, argv);
    return true;
}

void RegisterClosingPhases(Host& host) {
    ProcedureTable& mirago = host.linker().HostModule("MIRAGO");
    mirago.Add<mirago::s_Cls_OpenPhase_, &OpenPhase>();
    mirago.Add<mirago::s_Cls_IncPhase_, &IncPhase>();
    mirago.Add<mirago::s_Cls_ShowPhase_, &ShowPhase>();
    mirago.Add<mirago::s_Cls_ClosePhase_, &ClosePhase>();
    mirago.Add<mirago::s_Cls_CheckBreak_, &CheckBreak>();
}

}  // namespace velta::host

/*
 * Adds three CASPIN procedures to the linker's host module and answers them from the refusals
 * recorded in the current host's PrePostingScripts. A script's reference is just its document
 * code, so nothing is stored for it.
 */
#include "pre_posting_scripts.h"

#include "core/host.h"
#include "core/linker.h"

namespace velta::host {

namespace {

namespace c = decl::caspin;

PrePostingScripts& Current() { return Host::Current()->prePostingScripts(); }

}  // namespace

PrePostingScripts::PrePostingScripts(Host& host) {
    ProcedureTable& caspin = host.linker().HostModule("CASPIN");
    caspin.Add<c::f_CaspinDoc_PreTransScript_, &PrePostingScripts::PreTransScript>();
    caspin.Add<c::f_CaspinDoc_RunPreTrScript_, &PrePostingScripts::RunPreTrScript>();
    caspin.Add<c::f_CaspinDoc_DelPreTransScript_, &PrePostingScripts::DelPreTransScript>();
}

// Every document code has its script; its reference is the code.
int PrePostingScripts::PreTransScript(int16_t docCode, uint8_t, uint32_t* script, int) {
    if (script == nullptr) return 0;
    *script = static_cast<uint32_t>(docCode);
    return 1;
}

int PrePostingScripts::RunPreTrScript(c::DocCard* card, c::DocPresent, c::DocPresent) {
    if (card == nullptr) return 0;
    // The flag is only ever set, never cleared, so the caller must zero it first. After
    // RefuseAt(5, 2), docCode 5 at stage 2 sets it.
    if (card->refuse != nullptr && Current().refusals_.count({card->docCode, card->stage}) != 0) *card->refuse = 1;
    return 1;
}

int PrePostingScripts::DelPreTransScript(int16_t, uint8_t, uint32_t, int) { return 1; }

}  // namespace velta::host

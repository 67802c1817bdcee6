/*
 * Runs the scripts written for document codes over the cards of documents. PreTransScript hands
 * out a handle and counts a held state, RunPreTrScript does the work, and DelPreTransScript gives
 * the state back. A run goes in a fixed order: the before hook, the exchange fields, the refusal
 * byte, the script, then the after hook, which a failure or a refusal skips. Scripts, refusals and
 * counts are keyed by document code and belong to the current host.
 */
#include "pre_posting_scripts.h"

#include "core/host.h"
#include "core/linker.h"
#include "values/value_stack.h"

namespace velta::host {

namespace {

namespace caspin = decl::caspin;

PrePostingScripts& Current() { return Host::Current()->prePostingScripts(); }

// Each exchange field starts with the document's value, assigned as fields are assigned.
void PrimeExchangeFields(caspin::DocCard& card) {
    if (card.entries == nullptr) return;
    for (int16_t i = 0; i < card.capacity; ++i) {
        const caspin::DocCardEntry& entry = card.entries[i];
        // An entry lacking either field has nothing to copy from or to, so it is passed over.
        if (entry.value == nullptr || entry.exchange == nullptr) continue;
        const MeroFD& from = *entry.value;
        const MeroFD& to = *entry.exchange;
        // Going through a value stack lets the two fields differ in type, decimals and length.
        // Each entry gets a fresh stack, so a value that could not be popped does not reach the
        // next field; the failure is noted and the loop goes on.
        values::ValueStack stack;
        values::Status status = stack.Push(from.storage, from.type, from.decimals, from.length);
        if (status == values::Status::kOk) status = stack.Pop(to.storage, to.type, to.decimals, to.length);
        if (status != values::Status::kOk)
            Host::Current()->transcript().Note(std::string("script card: ") + entry.name + " cannot take the value");
    }
}

}  // namespace

PrePostingScripts::PrePostingScripts(Host& host) {
    ProcedureTable& caspin = host.linker().HostModule("CASPIN");
    caspin.Add<caspin::f_CaspinDoc_PreTransScript_, &PrePostingScripts::PreTransScript>();
    caspin.Add<caspin::f_CaspinDoc_RunPreTrScript_, &PrePostingScripts::RunPreTrScript>();
    caspin.Add<caspin::f_CaspinDoc_DelPreTransScript_, &PrePostingScripts::DelPreTransScript>();
}

caspin::DocCardEntry* PrePostingScripts::Entry(caspin::DocCard& card, const std::string& name) {
    for (int16_t i = 0; card.entries != nullptr && i < card.capacity; ++i)
        if (name == card.entries[i].name) return &card.entries[i];
    return nullptr;
}

int PrePostingScripts::HeldStates() const {
    int held = 0;
    for (const auto& [docCode, count] : held_) held += count;
    return held;
}

// A document code has its script unless removed; its reference is the code. A code without one,
// and code 0 (no card), answers with handle 0 and holds no state.
int PrePostingScripts::PreTransScript(int16_t docCode, uint8_t, uint32_t* script, int) {
    if (script == nullptr) return 0;
    *script = 0;
    if (docCode == 0 || Current().withoutScript_.count(docCode) != 0) return 1;
    *script = static_cast<uint32_t>(docCode);
    // States are counted, not flagged: a code asked for twice holds two states and needs two
    // releases.
    ++Current().held_[docCode];
    return 1;
}

// A data set that cannot be saved fails the run: what the script set there must not be lost unseen.
int PrePostingScripts::RunPreTrScript(caspin::DocCard* card, caspin::DocPresent before, caspin::DocPresent after) {
    if (card == nullptr || card->script == 0) return 0;
    PrePostingScripts& self = Current();
    // The hook must run before the fields are primed, so that the values it reads in are the ones
    // copied to the exchange fields.
    if (before != nullptr) before();
    PrimeExchangeFields(*card);
    // The byte is set before the script runs, so the script sees the refusal and can still change
    // it; what counts is the byte read back afterwards.
    if (card->refuse != nullptr && self.refusals_.count({card->docCode, card->stage}) != 0) *card->refuse = 1;
    auto script = self.scripts_.find(card->docCode);
    if (script != self.scripts_.end() && !script->second(*card)) return 0;
    const bool refused = card->refuse != nullptr && *card->refuse != 0;
    // A refused run still answers 1. The caller learns of the refusal from the byte alone, and the
    // data set is not saved.
    if (refused || after == nullptr) return 1;
    if (after() != 0) return 1;
    Host::Current()->transcript().Note("CASPIN: the data set of document code " + std::to_string(card->docCode) +
                                       " was not saved after its script");
    return 0;
}

int PrePostingScripts::DelPreTransScript(int16_t docCode, uint8_t, uint32_t, int) {
    int& held = Current().held_[docCode];
    // The count never drops below zero: a release without a matching request is noted and answers
    // 0.
    if (held == 0) {
        Host::Current()->transcript().Note("CASPIN: no script state of document code " + std::to_string(docCode) +
                                           " to release");
        return 0;
    }
    --held;
    return 1;
}

}  // namespace velta::host

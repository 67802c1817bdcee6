/*
 * Runs CASPIN's pre-posting script on a document through a card of named field pairs. Fill obtains
 * the script's handle and builds the card, Run lends the card the caller's variables for one call,
 * and Release gives the handle back. RunInHost wraps a run in the host's environment and handles
 * failure, and Announce passes a changed control on to the form. The ready flag ties these
 * together: it is set while a handle is held.
 */
#include "document_script.h"

#include <algorithm>
#include <cstring>

#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/resource_run.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

namespace caspin = decl::caspin;

constexpr MessageCode kScriptFailed{0x141100, 0};
constexpr int kCommandScriptFailed = 1910;

rt::Proxy<caspin::f_CaspinDoc_PreTransScript_> f_CaspinDoc_PreTransScript_;
rt::Proxy<caspin::f_CaspinDoc_RunPreTrScript_> f_CaspinDoc_RunPreTrScript_;
rt::Proxy<caspin::f_CaspinDoc_DelPreTransScript_> f_CaspinDoc_DelPreTransScript_;

// Gives 0 when there is no system information. The byte goes into both the request for a script
// and its release.
uint8_t EditorByte() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->editorByte : 0;
}

// Takes the place of a callback the caller leaves null, so CASPIN is given a function in either
// case.
int DocumentPresent() { return 1; }

}  // namespace

void DocumentScript::Fill(int32_t* record, std::span<const CardEntry> entries) {
    // Must come before the card is cleared, because Release reads the old handle from it.
    Release();
    uint32_t script = 0;
    const bool handedOut = f_CaspinDoc_PreTransScript_(docCode_, EditorByte(), &script, 1) != 0;
    card_ = {};
    card_.docCode = docCode_;
    card_.record = record;
    card_.script = script;
    card_.entries = entries_;
    card_.capacity = caspin::kDocCardCapacity;
    std::fill(std::begin(entries_), std::end(entries_), caspin::DocCardEntry{});
    // Entries beyond the card's capacity are dropped. The array was emptied above, so unused
    // places stay blank and a name cut to fit keeps its terminating zero.
    const size_t used = std::min(entries.size(), std::size(entries_));
    for (size_t i = 0; i < used; ++i) {
        entries_[i].value = entries[i].value;
        entries_[i].exchange = entries[i].exchange;
        std::strncpy(entries_[i].name, entries[i].name, sizeof entries_[i].name - 1);
    }
    // A code without a script hands out no handle: such a card cannot run, so the document goes
    // on as if it had no card.
    ready_ = handedOut && script != 0;
}

bool DocumentScript::Run(ScriptStage stage, uint8_t* refuse, uint8_t option, bool& changed, caspin::DocPresent before,
                         caspin::DocPresent after) {
    uint8_t changedByte = 0;
    card_.stage = stage;
    card_.refuse = refuse;
    card_.option = &option;
    card_.changed = &changedByte;
    const bool ran = f_CaspinDoc_RunPreTrScript_(&card_, before != nullptr ? before : DocumentPresent,
                                                 after != nullptr ? after : DocumentPresent) != 0;
    // The option and the changed byte live on this call's stack, so the card must not keep
    // pointers to them after the return.
    card_.refuse = card_.option = card_.changed = nullptr;
    changed = changedByte != 0;
    return ran;
}

bool DocumentScript::RunInHost(ScriptStage stage, uint8_t* refuse, uint8_t option, uint32_t* first, uint32_t* second) {
    bool changed = false;
    // Without a handed-out script there is nothing to run: the document goes on unchanged.
    if (!ready_) return changed;
    // Lasts until the function returns, so the unlinking below still happens inside the run. The
    // failure branch must not return early, or the environment would stay linked.
    ResourceRun run(first, second);
    rt::XEnvLink();
    if (!Run(stage, refuse, option, changed)) {
        if (stage == kStageCommand) {
            *refuse = 1;
        } else {
            maltorn::s_MessBox_(kScriptFailed);
            if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommand(kCommandScriptFailed);
        }
    }
    rt::XEnvUnlink();
    return changed;
}

void DocumentScript::Announce(MeroBFrame* form, uint32_t control, int changeArgument) {
    if (rt::g_meroWindow == nullptr) return;
    // Run does not test this flag; a handler reached by the commands below can ask announcing()
    // before it starts a script.
    announcing_ = true;
    rt::g_meroWindow->SendCommandEx(kEventEditRequest, changeArgument);
    rt::g_meroWindow->SendCommandEx(kEventFieldChanged, static_cast<int>(control));
    rt::g_meroWindow->RefreshForm(form);
    announcing_ = false;
}

void DocumentScript::Release() {
    // Makes a repeated call harmless and skips cards that never got a handle.
    if (!ready_) return;
    f_CaspinDoc_DelPreTransScript_(docCode_, EditorByte(), card_.script, 1);
    ready_ = false;
}

bool FieldsDiffer(const MeroFD* a, const MeroFD* b) {
    if (a->type == kTypeText && b->type == kTypeText)
        return rt::XStrColl(static_cast<const char*>(a->storage), static_cast<const char*>(b->storage)) != 0;
    // A text compared with a field of another type also goes this way, since the collation needs
    // two texts.
    rt::XPushFld(a);
    rt::XPushFld(b);
    return rt::XStkCmp() != 0;
}

}  // namespace velta::obligations

/*
 * Replaces an interactive choice list with a queue of prepared picks: each call notes the items,
 * takes one pick and answers its index from 0, or -1.
 */
#include "choice_box.h"

#include <deque>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

std::deque<std::optional<std::string>> g_picks;

int ChoiceBox(uint32_t, const char* const* items, int count, int) {
    Host& host = *Host::Current();
    std::string offered;
    for (int i = 0; i < count; ++i) offered += (i == 0 ? "" : "; ") + std::string(items[i]);
    host.transcript().Note("choice list: " + offered);
    std::optional<std::string> pick;
    if (!g_picks.empty()) {
        pick = g_picks.front();
        g_picks.pop_front();
    }
    // An empty queue and a queued nullopt both end here as a cancel.
    if (!pick) return -1;
    // Texts must match exactly; among equal items the first wins.
    for (int i = 0; i < count; ++i)
        if (*pick == items[i]) return i;
    host.transcript().Note("choice list: no item " + *pick);
    return -1;
}

}  // namespace

void RegisterChoiceBox(Host& host) {
    // Picks left from an earlier registration are dropped.
    g_picks.clear();
    host.linker().HostModule("KAVUNE").Add<decl::kavune::s_Cmb_CCBox_, &ChoiceBox>();
}

void QueueChoiceBoxPick(std::optional<std::string> item) { g_picks.push_back(std::move(item)); }

size_t QueuedChoiceBoxPicks() { return g_picks.size(); }

}  // namespace velta::host

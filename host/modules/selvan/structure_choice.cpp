/*
 * Answers structure choices from a process-wide queue, first in, first out. Registering empties
 * the queue, so choices have to be queued after it.
 */
#include "structure_choice.h"

#include <deque>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/selvan.h"

namespace velta::host {

namespace {

std::deque<int32_t> g_choices;

// Each call uses up one choice: with 7 and 9 queued, three calls answer 7, 9 and 0.
int32_t ChooseStructure() {
    if (g_choices.empty()) return 0;
    const int32_t chosen = g_choices.front();
    g_choices.pop_front();
    return chosen;
}

}  // namespace

void RegisterStructureChoice(Host& host) {
    g_choices.clear();
    host.linker().HostModule("SELVAN").Add<decl::selvan::f_BdjTmplSelect_, &ChooseStructure>();
}

void QueueStructureChoice(int32_t structure) { g_choices.push_back(structure); }

size_t QueuedStructureChoices() { return g_choices.size(); }

}  // namespace velta::host

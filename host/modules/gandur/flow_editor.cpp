#include "flow_editor.h"

#include <deque>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/gandur.h"

namespace velta::host {

namespace {

// The answers queued for the host that runs; registering the procedure starts an empty queue.
std::deque<int> g_answers;

int EditFlow(int32_t flow, int mode) {
    int kept = 0;
    if (!g_answers.empty()) {
        kept = g_answers.front();
        g_answers.pop_front();
    }
    Host::Current()->transcript().Note("GANDUR: flow " + std::to_string(flow) + " mode " + std::to_string(mode) +
                                       (kept != 0 ? " kept" : " not kept"));
    return kept;
}

}  // namespace

void RegisterFlowEditor(Host& host) {
    g_answers.clear();
    host.linker().HostModule("GANDUR").Add<decl::gandur::f_EditFlowFrm_, &EditFlow>();
}

void QueueFlowEditAnswer(int kept) { g_answers.push_back(kept); }

}  // namespace velta::host

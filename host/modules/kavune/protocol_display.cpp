/*
 * Answers the modules' hint display and busy message calls by noting them in the transcript. The
 * busy calls simply report success, while the hint display returns an answer taken from the window
 * library's queue.
 */
#include "protocol_display.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "kavune/window_library.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

int DisplayProtocol(int button, int, int, int, int) {
    Host& host = *Host::Current();
    host.transcript().Note("hint shown (" + std::to_string(button) + ")");
    // The answer is 1 when none is queued; a queued one is used up by this call.
    return host.windowLibrary().TakeProtocolAnswer(1);
}

// Without a screen the busy message is only recorded.
int StartCoffee(const char* text) {
    Host::Current()->transcript().Note(std::string("busy: ") + (text != nullptr ? text : ""));
    return 1;
}
int FinishCoffee() {
    Host::Current()->transcript().Note("busy: done");
    return 1;
}

}  // namespace

void RegisterProtocolDisplay(Host& host) {
    auto& kavune = host.linker().HostModule("KAVUNE");
    kavune.Add<decl::kavune::s_DisplayProtocol_, &DisplayProtocol>();
    kavune.Add<decl::kavune::s_StartCoffee_, &StartCoffee>();
    kavune.Add<decl::kavune::s_FinishCoffee_, &FinishCoffee>();
}

}  // namespace velta::host

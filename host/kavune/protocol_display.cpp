/*
 * Links KAVUNE's hint display to a function that notes the button number in the current host's
 * transcript, ignores its other arguments and answers 1.
 */
#include "protocol_display.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

int DisplayProtocol(int button, int, int, int, int) {
    Host::Current()->transcript().Note("hint shown (" + std::to_string(button) + ")");
    return 1;
}

}  // namespace

void RegisterProtocolDisplay(Host& host) {
    host.linker().HostModule("KAVUNE").Add<decl::kavune::s_DisplayProtocol_, &DisplayProtocol>();
}

}  // namespace velta::host

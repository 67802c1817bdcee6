// The organisation page's commands of the network files (1300 to 1700) with the messages that
// follow them.
#pragma once

namespace velta::network {

// True when the event was one of the commands.
bool RunNetworkFileCommand(int event);

}  // namespace velta::network

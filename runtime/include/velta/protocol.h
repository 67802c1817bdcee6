// The window library's audit protocol, reached through KAVUNE's export GetProtInterface.
#pragma once

#include "velta/abi/platform.h"

namespace velta::rt {

// The protocol interface, or null when the window library offers none; the caller releases it.
IMeroProtocol* GetProtInterface();

}  // namespace velta::rt

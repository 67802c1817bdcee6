// The organisation page's maintenance commands: what the user asks on the organisation grid and
// on the group tree, handed to the maintenance routines with the organisations they concern.
#pragma once

#include <cstdint>

namespace velta::network {

// True when the event is one of these commands; it is then done.
bool RunOrganisationCommand(int event, intptr_t argument);

}  // namespace velta::network

// The attachment service of the host's module BRISEL, reached through its export GetAttachInterface.
#pragma once

#include "velta/abi/platform.h"

namespace velta::rt {

// Puts the attachment interface into the global and answers the export's result, or E_FAIL when
// BRISEL or its export is missing; the caller releases the interface.
HRESULT LoadAttachInterface(IMeroAttach** global);

}  // namespace velta::rt

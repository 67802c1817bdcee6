// The one setup object the S exports work on, for the whole process.
#pragma once

#include <memory>

#include "sys_setup.h"

namespace velta::penrook {

// Null before SInit and after STerm.
std::unique_ptr<TSysSetup>& CurrentSetup();

// The object of a kind ("MERO.MSS", "MERO.ORA", without case), given the server; E_NOINTERFACE
// for any other kind, and nothing made.
HRESULT CreateSysSetup(const char* kind, const char* server, std::unique_ptr<TSysSetup>& setup);

}  // namespace velta::penrook

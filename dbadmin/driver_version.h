// Whether the ODBC client of a server is recent enough for the installation: the driver's library
// as the installer registers it, and the version its file carries.
#pragma once

#include <string>

namespace velta::penrook {

// 1 when the installation may go on: the version is enough, or the user answered Yes to going on
// with an older one; 0 otherwise (after a box).
int CheckDriverVersion(const std::string& driver);

// The path with each %NAME% replaced by the environment's NAME (nothing when undefined); a "%"
// without its closing one drops the rest.
std::string ExpandEnvironment(const std::string& path);

}  // namespace velta::penrook

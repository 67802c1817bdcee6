// Procedures of the host's site module DALPIN.
#pragma once

#include "velta/abi/proc.h"

namespace velta::decl::dalpin {

// The site dictionary: non-zero when the user chose a site, which is then the site of SystemInfo.
VELTA_PROCEDURE(DALPIN, f_SteFrmDict_, int(int reserved, int mode));

}  // namespace velta::decl::dalpin

// KAVUNE's display of the lines collected in the hint window.
#pragma once

#include "velta/abi/proc.h"

namespace velta::decl::kavune {

// Shows the hint window's lines to the user with the button code (60417 OK); answers 1.
VELTA_PROCEDURE(KAVUNE, s_DisplayProtocol_,
                int(int button, int reserved1, int reserved2, int reserved3, int reserved4));

}  // namespace velta::decl::kavune

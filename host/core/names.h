// Module codes and image names compare without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "velta/abi/ascii_case.h"

namespace velta::host {

struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return ascii::Lower(a) < ascii::Lower(b); }
};

}  // namespace velta::host

// Module codes and image names compare without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace velta::host {

std::string LowerAscii(std::string_view text);

struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return LowerAscii(a) < LowerAscii(b); }
};

}  // namespace velta::host

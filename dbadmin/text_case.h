// Text searched as names compare (velta/abi/ascii_case.h, which compares whole names): ASCII letters
// without case, every other byte as it is.
#pragma once

#include <string_view>

namespace velta::penrook {

// Where `part` first occurs in `text` at or after `from`, without case; npos when it does not.
size_t FindNoCase(std::string_view text, std::string_view part, size_t from = 0);

}  // namespace velta::penrook

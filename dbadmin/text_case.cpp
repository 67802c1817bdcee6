/*
 * Searches one text for another, comparing byte by byte with ASCII letters lowered.
 */
#include "text_case.h"

#include <algorithm>

#include "velta/abi/ascii_case.h"

namespace velta::penrook {

size_t FindNoCase(std::string_view text, std::string_view part, size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const auto found =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), part.begin(), part.end(),
                    [](char x, char y) { return ascii::LowerLetter(x) == ascii::LowerLetter(y); });
    // An empty part matches where the search starts, even at the end: text "ab" from 2 gives 2,
    // not npos.
    return found == text.end() && !part.empty() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

}  // namespace velta::penrook

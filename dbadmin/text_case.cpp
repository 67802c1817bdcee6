#include "text_case.h"

#include <algorithm>
#include <cctype>

namespace velta::penrook {

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool SameText(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), SameLetter);
}

size_t FindNoCase(std::string_view text, std::string_view part, size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const auto found =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), part.begin(), part.end(), SameLetter);
    return found == text.end() && !part.empty() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

}  // namespace velta::penrook

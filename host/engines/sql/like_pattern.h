// LIKE as the original servers match it: case folded as VNOCASE, trailing blanks of the
// matched text ignored (those of the pattern count), wildcards % and _, character sets
// [abc], [^abc] and ranges [a-z] (in VNOCASE order), and an optional escape character.
#pragma once

#include <optional>
#include <string_view>

namespace velta::sql {

bool LikeMatches(std::string_view pattern, std::string_view text, std::optional<char32_t> escape = std::nullopt);

}  // namespace velta::sql

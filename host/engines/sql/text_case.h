// UTF-8 text with Latin and Cyrillic case: the folding behind VNOCASE, LIKE, upper and lower.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "velta/abi/letter_case.h"

namespace velta::sql {

// The code points and letter case the modules fold with too.
using letters::AppendCodePoint;
using letters::kRawByteBase;
using letters::LowerCodePoint;
using letters::LowerText;
using letters::NextCodePoint;
using letters::UpperCodePoint;
using letters::UpperText;

// Text without its trailing blanks (U+0020), which the servers ignore in comparisons.
std::string_view TrimTrailingBlanks(std::string_view text);

// Sort weight of a lower-case code point: code point order, except that the Ukrainian and
// Russian letters outside the basic Cyrillic block sort after their base letter.
std::uint32_t CollationWeight(char32_t lower);

// VNOCASE order: negative, zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace velta::sql

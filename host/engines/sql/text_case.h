// UTF-8 text with Latin and Cyrillic case: the folding behind VNOCASE, LIKE, upper and lower.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velta::sql {

// One code point of UTF-8 text. A byte that does not start a valid sequence is delivered alone
// as kRawByteBase + byte, so that invalid text still compares and round-trips unchanged.
inline constexpr char32_t kRawByteBase = 0x110000;
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
void AppendCodePoint(std::string& out, char32_t c);

char32_t LowerCodePoint(char32_t c);
char32_t UpperCodePoint(char32_t c);

std::string LowerText(std::string_view text);
std::string UpperText(std::string_view text);

// Text without its trailing blanks (U+0020), which the servers ignore in comparisons.
std::string_view TrimTrailingBlanks(std::string_view text);

// Sort weight of a lower-case code point: code point order, except that the Ukrainian and
// Russian letters outside the basic Cyrillic block sort after their base letter.
std::uint32_t CollationWeight(char32_t lower);

// VNOCASE order: negative, zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace velta::sql

#include "sql/text_case.h"

#include <algorithm>
#include <string_view>

#include "sql/sqlite_functions.h"
#include "velta/abi/utf8.h"

namespace velta::sql {

std::string_view TrimTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::uint32_t CollationWeight(char32_t lower) {
    // Each code point owns four weights; the letters below take the spare ones of their base.
    switch (lower) {
        case U'ґ':
            return CollationWeight(U'г') + 1;
        case U'ё':
            return CollationWeight(U'е') + 1;
        case U'є':
            return CollationWeight(U'е') + 2;
        case U'і':
            return CollationWeight(U'и') + 1;
        case U'ї':
            return CollationWeight(U'и') + 2;
        default:
            return static_cast<std::uint32_t>(lower) * 4;
    }
}

int CompareNoCase(std::string_view a, std::string_view b) {
    a = TrimTrailingBlanks(a);
    b = TrimTrailingBlanks(b);
    // Equal bytes weigh alike: the comparison starts where the texts part, backed up to a byte
    // that begins a code point in both (the decoder never joins such a byte to the one before).
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t same =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first - a.begin());
    const auto inCodePoint = [](std::string_view text, std::size_t pos) {
        return pos < text.size() && IsContinuationByte(text[pos]);
    };
    while (same > 0 && (inCodePoint(a, same) || inCodePoint(b, same))) --same;
    std::size_t posA = same;
    std::size_t posB = same;
    while (posA < a.size() && posB < b.size()) {
        // ASCII weighs as its lower case: codes and numbers compare without decoding.
        const auto byteA = static_cast<unsigned char>(a[posA]);
        const auto byteB = static_cast<unsigned char>(b[posB]);
        if (byteA < 0x80 && byteB < 0x80) {
            const int lowerA = byteA >= 'A' && byteA <= 'Z' ? byteA + 0x20 : byteA;
            const int lowerB = byteB >= 'A' && byteB <= 'Z' ? byteB + 0x20 : byteB;
            if (lowerA != lowerB) return lowerA < lowerB ? -1 : 1;
            ++posA;
            ++posB;
            continue;
        }
        const std::uint32_t weightA = CollationWeight(LowerCodePoint(NextCodePoint(a, posA)));
        const std::uint32_t weightB = CollationWeight(LowerCodePoint(NextCodePoint(b, posB)));
        if (weightA != weightB) return weightA < weightB ? -1 : 1;
    }
    if (posA < a.size()) return 1;
    if (posB < b.size()) return -1;
    return 0;
}

std::string FoldText(std::string_view text) { return LowerText(TrimTrailingBlanks(text)); }

}  // namespace velta::sql

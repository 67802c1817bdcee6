#include "sql/text_case.h"

#include <string_view>

#include "sql/sqlite_functions.h"
#include "velta/abi/utf8.h"

namespace velta::sql {
namespace {

// Case pairs outside ASCII: Latin-1 letters, the Cyrillic block and Ukrainian Ґ.
struct CaseRange {
    char32_t upperFirst;
    char32_t upperLast;
    char32_t offset;  // lower = upper + offset
};
constexpr CaseRange kCaseRanges[] = {
    {U'A', U'Z', 0x20},     {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20},
    {0x0400, 0x040F, 0x50}, {0x0410, 0x042F, 0x20}, {0x0490, 0x0490, 0x01},
};

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const auto raw = [&] {
        ++pos;
        return kRawByteBase + lead;
    };
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return raw();
    }
    if (pos + length > text.size()) return raw();
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuationByte(byte)) return raw();
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return raw();
    pos += length;
    return value;
}

void AppendCodePoint(std::string& out, char32_t c) {
    if (c >= kRawByteBase) {
        out += static_cast<char>(c - kRawByteBase);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t LowerCodePoint(char32_t c) {
    for (const CaseRange& range : kCaseRanges) {
        if (c >= range.upperFirst && c <= range.upperLast) return c + range.offset;
    }
    return c;
}

char32_t UpperCodePoint(char32_t c) {
    for (const CaseRange& range : kCaseRanges) {
        if (c >= range.upperFirst + range.offset && c <= range.upperLast + range.offset) {
            return c - range.offset;
        }
    }
    return c;
}

namespace {

std::string MapText(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) AppendCodePoint(out, map(NextCodePoint(text, pos)));
    return out;
}

}  // namespace

std::string LowerText(std::string_view text) { return MapText(text, LowerCodePoint); }
std::string UpperText(std::string_view text) { return MapText(text, UpperCodePoint); }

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
    std::size_t posA = 0;
    std::size_t posB = 0;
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

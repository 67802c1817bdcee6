// UTF-8 code points and the Latin and Cyrillic letter case (Ukrainian і ї є ґ included) that host
// and modules share: the host's text collation folds with it, and so do the modules' searches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "velta/abi/utf8.h"

namespace velta::letters {

// One code point of UTF-8 text. A byte that does not start a valid sequence is delivered alone
// as kRawByteBase + byte, so that invalid text still compares and round-trips unchanged.
inline constexpr char32_t kRawByteBase = 0x110000;

inline char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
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

inline void AppendCodePoint(std::string& out, char32_t c) {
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

// Case pairs outside ASCII: Latin-1 letters, the Cyrillic block and Ukrainian Ґ.
struct CaseRange {
    char32_t upperFirst;
    char32_t upperLast;
    char32_t offset;  // lower = upper + offset
};
inline constexpr CaseRange kCaseRanges[] = {
    {U'A', U'Z', 0x20},     {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20},
    {0x0400, 0x040F, 0x50}, {0x0410, 0x042F, 0x20}, {0x0490, 0x0490, 0x01},
};

inline char32_t LowerCodePoint(char32_t c) {
    for (const CaseRange& range : kCaseRanges)
        if (c >= range.upperFirst && c <= range.upperLast) return c + range.offset;
    return c;
}

inline char32_t UpperCodePoint(char32_t c) {
    for (const CaseRange& range : kCaseRanges)
        if (c >= range.upperFirst + range.offset && c <= range.upperLast + range.offset) return c - range.offset;
    return c;
}

inline std::string MapText(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) AppendCodePoint(out, map(NextCodePoint(text, pos)));
    return out;
}

inline std::string LowerText(std::string_view text) { return MapText(text, LowerCodePoint); }
inline std::string UpperText(std::string_view text) { return MapText(text, UpperCodePoint); }

}  // namespace velta::letters

// ASCII letter case of names: SQL keywords and identifiers, table and column names, module codes.
// Only the 26 Latin letters change, so a name's other bytes (UTF-8 included) stay as they are.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velta::ascii {

inline char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

inline std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerLetter(c);
    return lower;
}

// Whether two names are the same but for the case of their Latin letters.
inline bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerLetter(x) == LowerLetter(y); });
}

// Whether the text begins with the prefix but for the case of their Latin letters.
inline bool StartsWithName(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

}  // namespace velta::ascii

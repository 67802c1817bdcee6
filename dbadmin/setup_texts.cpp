/*
 * Text helpers for setup: reading values from "key=value;" option strings, filling "%s" templates,
 * quoting SQL names and literals, and checking numbers.
 */
#include "setup_texts.h"

#include <algorithm>
#include <cctype>

#include "velta/abi/ascii_case.h"

namespace velta::penrook {

namespace {

// Zero is not a blank, nor are the bytes of non-ASCII UTF-8 characters, whether char is signed or
// not.
bool IsBlank(char c) { return c >= 1 && c <= 32; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Doubling keeps a quote inside the text from ending it: a"b becomes "a""b".
std::string Doubled(std::string_view text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
    return out + quote;
}

}  // namespace

// The first entry with the key decides, even when its value is blank, which gives nullopt. Blanks
// after the value are kept: "Server = x ;" gives "x ".
std::optional<std::string> GetOptionValue(std::string_view options, std::string_view key) {
    while (!options.empty()) {
        size_t end = std::min(options.find(';'), options.size());
        std::string_view entry = options.substr(0, end);
        // The last entry may lack its ";", and the bound then leaves the options empty, which ends
        // the loop.
        options.remove_prefix(std::min(end + 1, options.size()));
        size_t equals = entry.find('=');
        if (equals == std::string_view::npos || !ascii::SameName(Trimmed(entry.substr(0, equals)), key)) continue;
        std::string_view value = entry.substr(equals + 1);
        while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

// Inserted values are not scanned again, so a "%s" inside one stays as text; placeholders beyond
// the values also stay.
std::string FillTemplate(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    const std::string_view* next = values.begin();
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "%s") == 0 && next != values.end()) {
            out += *next++;
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

std::string QuotedIdentifier(std::string_view name) { return Doubled(name, '"'); }

std::string NationalLiteral(std::string_view text) { return "N" + Doubled(text, '\''); }

std::string UpperCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// Nine digits at most, so the number fits a 32-bit int; signs are refused and leading zeros kept,
// as in "007".
std::optional<std::string> DecimalNumber(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace velta::penrook

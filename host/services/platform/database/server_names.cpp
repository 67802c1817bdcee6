/*
 * Adapts the case of identifiers to the server's, so that quoted names match objects created
 * without quotes. The constructor asks the driver once, and the other methods apply that answer to
 * a single name or to the quoted parts of a whole statement.
 */
#include "server_names.h"

#include <sqlext.h>

#include <cctype>

namespace velta::host {

// If the driver gives no answer, the sensitive setting stays and names pass through unchanged.
ServerNames::ServerNames(SQLHDBC connection) : folding_(SQL_IC_SENSITIVE) {
    SQLUSMALLINT folding = SQL_IC_SENSITIVE;
    if (SQL_SUCCEEDED(SQLGetInfo(connection, SQL_IDENTIFIER_CASE, &folding, sizeof folding, nullptr)))
        folding_ = folding;
}

std::string ServerNames::Folded(std::string_view name) const {
    std::string folded;
    for (char c : name) {
        // The character functions need an unsigned value; a negative char would be undefined
        // behaviour.
        const auto letter = static_cast<unsigned char>(c);
        if (folding_ == SQL_IC_LOWER) c = static_cast<char>(std::tolower(letter));
        if (folding_ == SQL_IC_UPPER) c = static_cast<char>(std::toupper(letter));
        folded += c;
    }
    return folded;
}

std::string ServerNames::operator()(std::string_view name) const {
    if (name.find('"') != std::string_view::npos) return {};
    return '"' + Folded(name) + '"';
}

// Two flags track the position, and a quote of one kind inside the other does not count. With
// lower-case folding, "Name" = 'a "B"' becomes "name" = 'a "B"'. A doubled quote flips its flag
// twice and so changes nothing.
std::string ServerNames::FoldQuoted(std::string_view text) const {
    std::string folded;
    bool quoted = false;
    bool literal = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' && !quoted) literal = !literal;
        if (c == '"' && !literal) quoted = !quoted;
        folded += quoted && c != '"' ? Folded(text.substr(i, 1)) : std::string(1, c);
    }
    return folded;
}

}  // namespace velta::host

/*
 * Turns an object name into the double-quoted spelling the connected server stores it under, using
 * the identifier case that the constructor asks the ODBC driver for once.
 */
#include "server_names.h"

#include <sqlext.h>

#include <cctype>

namespace velta::penrook {

ServerNames::ServerNames(SQLHDBC connection) : folding_(SQL_IC_SENSITIVE) {
    SQLUSMALLINT folding = SQL_IC_SENSITIVE;
    // When the driver gives no answer, names keep their case.
    if (SQL_SUCCEEDED(SQLGetInfo(connection, SQL_IDENTIFIER_CASE, &folding, sizeof folding, nullptr)))
        folding_ = folding;
}

std::string ServerNames::operator()(std::string_view name) const {
    if (name.find('"') != std::string_view::npos) return {};
    std::string folded = "\"";
    for (char c : name) {
        const auto letter = static_cast<unsigned char>(c);
        // With SQL_IC_UPPER, orders becomes "ORDERS".
        if (folding_ == SQL_IC_LOWER) c = static_cast<char>(std::tolower(letter));
        if (folding_ == SQL_IC_UPPER) c = static_cast<char>(std::toupper(letter));
        folded += c;
    }
    return folded + '"';
}

}  // namespace velta::penrook

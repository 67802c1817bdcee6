// Names of the catalogue's tables and columns in the texts the library runs on its server: quoted,
// and folded as the server folds unquoted names (PostgreSQL to lower case, Oracle to upper), so
// they meet the objects that the server's own scripts name without quotes.
#pragma once

#include <sql.h>

#include <string>
#include <string_view>

namespace velta::host {

class ServerNames {
public:
    // Asks the connection's driver how its server folds names.
    explicit ServerNames(SQLHDBC connection);
    // The name folded and quoted; a name holding a double quote is refused (empty).
    std::string operator()(std::string_view name) const;
    // The name folded, without quotes, as the driver's catalogue functions take it.
    std::string Folded(std::string_view name) const;
    // A statement's text with the names it quotes folded alike, so that "RUBFIN" meets the table
    // the server made of an unquoted RubFin.
    std::string FoldQuoted(std::string_view text) const;

private:
    SQLUSMALLINT folding_;
};

}  // namespace velta::host

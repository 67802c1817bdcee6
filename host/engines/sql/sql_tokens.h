// Tokens of statement text in the Microsoft SQL Server dialect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velta::sql {

enum class TokenKind {
    Word,        // identifier or keyword
    QuotedName,  // "name" or [name]
    String,      // 'text'; a national N'text' loses its N
    Number,
    Parameter,  // :Name or ?
    TempName,   // #name, a temporary table
    Symbol,     // operator or punctuation
    Space,
    Comment,
};

struct Token {
    TokenKind kind;
    std::string text;
};

// Throws RewriteError for text that cannot be tokenised (an unterminated string or comment, a
// character outside the dialect, a T-SQL variable, a global temporary table).
std::vector<Token> Tokenize(std::string_view text);

}  // namespace velta::sql

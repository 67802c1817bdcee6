/*
 * Cuts text into tokens in one pass from left to right, keeping blanks and comments as tokens of
 * their own. Next decides the kind from the current character and a short look ahead, and Emit
 * copies the token's text and moves the position past it. The order of the tests in Next matters,
 * since several kinds can begin with the same character. Text that fits no kind, or a construct
 * the rewrite refuses, ends the pass with a RewriteError.
 */
#include "sql/sql_tokens.h"

#include <array>

#include "sql/rewrite_error.h"

namespace velta::sql {
namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name stays one word without being decoded. The
// cast is needed because a signed char would make such a byte negative.
bool IsWordStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || byte >= 0x80;
}

bool IsWordPart(char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tried before the single characters, so that <= is not cut into < and =. A lone '!' or ':' is in
// neither list and is refused.
constexpr std::array<std::string_view, 13> kLongSymbols = {"<>", "!=", "<=", ">=", "!<", "!>", "||",
                                                           "+=", "-=", "*=", "/=", "%=", "::"};
constexpr std::string_view kShortSymbols = "(){},;.+-*/%=<>&|^~";

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> Run() {
        while (pos_ < text_.size()) Next();
        // Moves the tokens out, so a Lexer gives its result once.
        return std::move(tokens_);
    }

private:
    // Past the end this gives '\0', which matches none of the tests in Next, so looking ahead
    // needs no bounds check there.
    char At(std::size_t offset) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }

    // The length must be at least 1, or Run would loop for ever on the same position.
    void Emit(TokenKind kind, std::size_t length) {
        tokens_.push_back({kind, std::string(text_.substr(pos_, length))});
        pos_ += length;
    }

    // Scans from `from` but counts from pos_, so a prefix is included: for :Id, scanned from pos_
    // + 1, the result is 3.
    std::size_t RunLength(std::size_t from, bool (*part)(char)) const {
        std::size_t end = from;
        while (end < text_.size() && part(text_[end])) ++end;
        return end - pos_;
    }

    // Length of a quoted run from the current position up to and including `close`; a doubled
    // closing character stands for itself.
    std::size_t QuotedLength(char close, const char* what) const {
        for (std::size_t end = pos_ + 1; end < text_.size(); ++end) {
            if (text_[end] != close) continue;
            // Skips both characters of a doubled close: in 'it''s' the scan passes the inner pair
            // and returns 7.
            if (end + 1 < text_.size() && text_[end + 1] == close) {
                ++end;
                continue;
            }
            return end + 1 - pos_;
        }
        throw RewriteError(std::string("unterminated ") + what);
    }

    // Also takes numbers that begin with the point, such as .5, where the first loop finds no
    // digits.
    void Number() {
        std::size_t end = pos_;
        while (end < text_.size() && IsDigit(text_[end])) ++end;
        if (end < text_.size() && text_[end] == '.') {
            ++end;
            while (end < text_.size() && IsDigit(text_[end])) ++end;
        }
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
            // The e belongs to the number only when a digit follows, so 2e-3 is one token, while
            // 2em gives the number 2 and the word em.
            if (exponent < text_.size() && IsDigit(text_[exponent])) {
                end = exponent;
                while (end < text_.size() && IsDigit(text_[end])) ++end;
            }
        }
        Emit(TokenKind::Number, end - pos_);
    }

    void Next() {
        const char c = At(0);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            std::size_t end = pos_;
            while (end < text_.size() && std::string_view(" \t\r\n").find(text_[end]) != std::string_view::npos) ++end;
            return Emit(TokenKind::Space, end - pos_);
        }
        if (c == '-' && At(1) == '-') {
            // The line break is left out of the comment, so the words on either side stay apart
            // when comments are dropped.
            const std::size_t end = text_.find('\n', pos_);
            return Emit(TokenKind::Comment, (end == std::string_view::npos ? text_.size() : end) - pos_);
        }
        if (c == '/' && At(1) == '*') {
            const std::size_t end = text_.find("*/", pos_ + 2);
            if (end == std::string_view::npos) throw RewriteError("unterminated comment");
            return Emit(TokenKind::Comment, end + 2 - pos_);
        }
        if (c == '\'') return Emit(TokenKind::String, QuotedLength('\'', "string literal"));
        // Must come before the word test, which would take the N as a name. Skipping it makes the
        // token begin at the quote, as for a plain literal.
        if ((c == 'N' || c == 'n') && At(1) == '\'') {
            ++pos_;  // SQLite texts are Unicode already
            return Emit(TokenKind::String, QuotedLength('\'', "string literal"));
        }
        if (c == '"') return Emit(TokenKind::QuotedName, QuotedLength('"', "quoted name"));
        if (c == '[') return Emit(TokenKind::QuotedName, QuotedLength(']', "bracketed name"));
        // The digit after the point tells .5 from the dot in t.name, which becomes a symbol.
        if (IsDigit(c) || (c == '.' && IsDigit(At(1)))) return Number();
        if (IsWordStart(c)) return Emit(TokenKind::Word, RunLength(pos_, IsWordPart));
        // For "::" the second colon starts no word, so the pair reaches the long symbols below.
        if (c == ':' && IsWordStart(At(1))) return Emit(TokenKind::Parameter, RunLength(pos_ + 1, IsWordPart));
        if (c == '?') return Emit(TokenKind::Parameter, 1);
        if (c == '#') {
            if (At(1) == '#') throw RewriteError("global temporary tables (##name) cannot be rewritten");
            // A '#' without a name after it falls through to the unexpected character error.
            if (IsWordStart(At(1))) return Emit(TokenKind::TempName, RunLength(pos_ + 1, IsWordPart));
        }
        if (c == '@') throw RewriteError("T-SQL variables (@name) cannot be rewritten");
        for (std::string_view symbol : kLongSymbols) {
            if (text_.substr(pos_, symbol.size()) == symbol) return Emit(TokenKind::Symbol, symbol.size());
        }
        if (kShortSymbols.find(c) != std::string_view::npos) return Emit(TokenKind::Symbol, 1);
        throw RewriteError("unexpected character '" + std::string(1, c) + "'");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view text) { return Lexer(text).Run(); }

}  // namespace velta::sql

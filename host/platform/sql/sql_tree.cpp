/*
 * Turns a flat token list into a tree, where parentheses, braces, CASE and BEGIN blocks become
 * group nodes, and turns such a tree back into text. BuildTree descends recursively with one
 * shared position: a nested level stops at its own closing token and leaves it for the level above
 * to store. Render walks the tree in the same order and adds a blank only where two pieces would
 * otherwise merge. The other functions test, search, split or build nodes on a single level and
 * treat a group as one node.
 */
#include "sql/sql_tree.h"

#include <cctype>

#include "sql/rewrite_error.h"

namespace velta::sql {
namespace {

// Bytes from 0x80 up count as word characters, so the letters of a UTF-8 name are not joined to a
// neighbouring word. The cast matters because isalnum is undefined for a negative char.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Besides two words, this covers the pairs that would start a comment: "-" before "-" and "/"
// before "*".
bool WouldRunTogether(char before, char after) {
    return (IsWordChar(before) && IsWordChar(after)) || (before == '-' && after == '-') ||
           (before == '/' && after == '*');
}

void Append(std::string& out, const std::string& piece) {
    // "a" then "b" gives "a b", but "a" then "(" stays "a(". The empty checks come first because
    // back() and front() are undefined on an empty string.
    if (!out.empty() && !piece.empty() && WouldRunTogether(out.back(), piece.front())) out += ' ';
    out += piece;
}

void RenderInto(std::string& out, const Nodes& nodes) {
    for (const Node& node : nodes) {
        Append(out, node.token.text);
        if (!node.IsGroup()) continue;
        RenderInto(out, node.children);
        Append(out, node.close->text);
    }
}

// Answers the upper-case text that closes the group this token opens, or an empty view if it opens
// none. The views refer to string literals, so they outlive the local string.
std::string_view ClosingFor(const Token& token) {
    if (token.kind == TokenKind::Symbol && token.text == "(") return ")";
    if (token.kind == TokenKind::Symbol && token.text == "{") return "}";
    if (token.kind != TokenKind::Word) return {};
    const std::string upper = ToUpperAscii(token.text);
    return upper == "CASE" || upper == "BEGIN" ? "END" : "";
}

bool Closes(const Token& token, std::string_view close) {
    return (token.kind == TokenKind::Symbol || token.kind == TokenKind::Word) &&
           ToUpperAscii(token.text) == close;
}

bool IsStrayClose(const Token& token) {
    return (token.kind == TokenKind::Symbol && (token.text == ")" || token.text == "}")) ||
           (token.kind == TokenKind::Word && ToUpperAscii(token.text) == "END");
}

// BEGIN TRAN, BEGIN TRY and the like do not open a block.
bool OpensBlock(const std::vector<Token>& tokens, std::size_t index) {
    // Only BEGIN is ambiguous, so any other opener passes without a look ahead.
    if (ToUpperAscii(tokens[index].text) != "BEGIN") return true;
    for (std::size_t i = index + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Space || tokens[i].kind == TokenKind::Comment) continue;
        const std::string next = ToUpperAscii(tokens[i].text);
        return next != "TRAN" && next != "TRANSACTION" && next != "DISTRIBUTED" && next != "TRY" &&
               next != "CATCH";
    }
    // A BEGIN with nothing after it counts as a block, and BuildLevel then reports the missing
    // END.
    return true;
}

// Reads nodes from pos until the token named by close, or to the end of the tokens. On return pos
// stands on the closing token, not after it, which is how the caller tells a closed group from one
// that ran out of tokens.
Nodes BuildLevel(const std::vector<Token>& tokens, std::size_t& pos, std::string_view close) {
    Nodes nodes;
    while (pos < tokens.size()) {
        const Token& token = tokens[pos];
        // This test has to come before the stray test, which would also match the expected closing
        // token. What is left for the stray test is a mismatch, such as the END in "(a END".
        if (!close.empty() && Closes(token, close)) return nodes;
        if (IsStrayClose(token)) throw RewriteError("unbalanced '" + token.text + "'");
        ++pos;
        const std::string_view inner = ClosingFor(token);
        if (inner.empty() || !OpensBlock(tokens, pos - 1)) {
            // A BEGIN that opens no block stays an ordinary word, so no END is looked for.
            nodes.push_back({token, {}, std::nullopt});
            continue;
        }
        // The inner level starts right after the opener because pos has already moved. The group
        // gets its closing token only once that level has returned.
        Node group{token, BuildLevel(tokens, pos, inner), std::nullopt};
        if (pos >= tokens.size())
            throw RewriteError("'" + token.text + "' without '" + std::string(inner) + "'");
        group.close = tokens[pos++];
        nodes.push_back(std::move(group));
    }
    return nodes;
}

}  // namespace

Nodes BuildTree(const std::vector<Token>& tokens) {
    // With an empty close the top level ends only at the last token, so a closing token found here
    // throws RewriteError.
    std::size_t pos = 0;
    return BuildLevel(tokens, pos, {});
}

std::string Render(const Nodes& nodes) {
    std::string out;
    RenderInto(out, nodes);
    return out;
}

// Renders the half-open range from begin to end. Blanks and comments are dropped at both edges but
// kept between other nodes.
std::string RenderTrimmed(const Nodes& nodes, std::size_t begin, std::size_t end) {
    while (begin < end && IsTrivia(nodes[begin])) ++begin;
    while (end > begin && IsTrivia(nodes[end - 1])) --end;
    return Render(Nodes(nodes.begin() + begin, nodes.begin() + end));
}

bool IsTrivia(const Node& node) {
    return !node.IsGroup() && (node.token.kind == TokenKind::Space || node.token.kind == TokenKind::Comment);
}

// The argument must already be in upper case, as only the text of the node is converted.
bool IsWord(const Node& node, std::string_view upper) {
    return !node.IsGroup() && node.token.kind == TokenKind::Word && ToUpperAscii(node.token.text) == upper;
}

bool IsSymbol(const Node& node, std::string_view symbol) {
    return !node.IsGroup() && node.token.kind == TokenKind::Symbol && node.token.text == symbol;
}

bool IsGroup(const Node& node, std::string_view open) {
    return node.IsGroup() && ToUpperAscii(node.token.text) == open;
}

// Answers nodes.size() when only blanks and comments remain, so callers compare with the size,
// whereas PreviousSignificant answers npos.
std::size_t NextSignificant(const Nodes& nodes, std::size_t from) {
    while (from < nodes.size() && IsTrivia(nodes[from])) ++from;
    return from;
}

// The search starts at the node before the given index, so that index itself is never the answer.
std::size_t PreviousSignificant(const Nodes& nodes, std::size_t before) {
    while (before > 0) {
        if (!IsTrivia(nodes[--before])) return before;
    }
    return std::string::npos;
}

std::size_t FindWord(const Nodes& nodes, std::string_view upper, std::size_t from) {
    while (from < nodes.size() && !IsWord(nodes[from], upper)) ++from;
    return from;
}

// Commas inside a group belong to its children and do not split: "a, f(b, c)" gives two pieces.
// Blanks stay in the pieces, and an empty range gives one empty piece.
std::vector<Nodes> SplitOnCommas(const Nodes& nodes, std::size_t begin, std::size_t end) {
    std::vector<Nodes> pieces(1);
    for (std::size_t i = begin; i < end; ++i) {
        if (IsSymbol(nodes[i], ",")) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(nodes[i]);
        }
    }
    return pieces;
}

// Tells whether the nodes can stand beside an operator without parentheses. "t.a" and "f(x)" pass;
// "a + b" fails on its symbol and "a IS NULL" on its word. Blanks alone are no operand.
bool IsSimpleOperand(const Nodes& nodes) {
    bool any = false;
    for (const Node& node : nodes) {
        if (IsTrivia(node)) continue;
        any = true;
        if (node.IsGroup()) continue;
        if (node.token.kind == TokenKind::Symbol && node.token.text != ".") return false;
        if (node.token.kind != TokenKind::Word) continue;
        for (std::string_view op : {"AND", "OR", "NOT", "IS", "IN", "LIKE", "BETWEEN", "COLLATE", "ESCAPE"}) {
            if (IsWord(node, op)) return false;
        }
    }
    return any;
}

// Drops the outer blanks and adds parentheses where they are needed to keep the operand together,
// so "a + b" becomes "(a + b)" while "t.a" stays as it is.
Nodes AsOperand(const Nodes& nodes) {
    std::size_t begin = NextSignificant(nodes, 0);
    std::size_t end = nodes.size();
    while (end > begin && IsTrivia(nodes[end - 1])) --end;
    Nodes trimmed(nodes.begin() + begin, nodes.begin() + end);
    if (IsSimpleOperand(trimmed)) return trimmed;
    return {MakeParenthesised(std::move(trimmed))};
}

Node MakeToken(TokenKind kind, std::string text) { return {{kind, std::move(text)}, {}, std::nullopt}; }

Node MakeParenthesised(Nodes children) {
    return {{TokenKind::Symbol, "("}, std::move(children), Token{TokenKind::Symbol, ")"}};
}

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace velta::sql

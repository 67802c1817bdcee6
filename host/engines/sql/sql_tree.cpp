/*
 * Builds the nested tree from flat tokens, turns it back into text, and holds the look-ups and
 * edits the rewrites share. BuildLevel calls itself at each opening token and returns at the
 * matching close; RenderInto walks the same shape in the other direction. Blanks are nodes and a
 * group keeps both its delimiters, so an unchanged tree renders as it was written, apart from
 * blanks added where two pieces would merge. The look-ups stay on one level and do not enter
 * groups.
 */
#include "sql/sql_tree.h"

#include <cctype>

#include "sql/rewrite_error.h"
#include "velta/abi/ascii_case.h"

namespace velta::sql {
namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool WouldRunTogether(char before, char after) {
    return (IsWordChar(before) && IsWordChar(after)) || (before == '-' && after == '-') ||
           (before == '/' && after == '*');
}

void Append(std::string& out, const std::string& piece) {
    // Compares with the last character written so far, so it also works across the edges of
    // groups.
    if (!out.empty() && !piece.empty() && WouldRunTogether(out.back(), piece.front())) out += ' ';
    out += piece;
}

void RenderInto(std::string& out, const Nodes& nodes, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const Node& node = nodes[i];
        Append(out, node.token.text);
        if (!node.IsGroup()) continue;
        RenderInto(out, node.children, 0, node.children.size());
        Append(out, node.close->text);
    }
}

// The closing text in upper case, or an empty view when the token opens nothing. The views point
// at literals and outlive the token.
std::string_view ClosingFor(const Token& token) {
    if (token.kind == TokenKind::Symbol && token.text == "(") return ")";
    if (token.kind == TokenKind::Symbol && token.text == "{") return "}";
    if (token.kind != TokenKind::Word) return {};
    const std::string upper = ascii::Upper(token.text);
    return upper == "CASE" || upper == "BEGIN" ? "END" : "";
}

// Checking the kind keeps a string or a quoted name such as [end] from closing a CASE.
bool Closes(const Token& token, std::string_view close) {
    return (token.kind == TokenKind::Symbol || token.kind == TokenKind::Word) && ascii::Upper(token.text) == close;
}

// Asked after Closes has failed, so it also catches a mismatch such as "( a }".
bool IsStrayClose(const Token& token) {
    return (token.kind == TokenKind::Symbol && (token.text == ")" || token.text == "}")) ||
           (token.kind == TokenKind::Word && ascii::Upper(token.text) == "END");
}

// BEGIN TRAN, BEGIN TRY and the like do not open a block.
bool OpensBlock(const std::vector<Token>& tokens, std::size_t index) {
    // Only BEGIN is in doubt; the other openers always open. A BEGIN at the end of the text counts
    // as a block, and BuildLevel then reports the missing END.
    if (ascii::Upper(tokens[index].text) != "BEGIN") return true;
    for (std::size_t i = index + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Space || tokens[i].kind == TokenKind::Comment) continue;
        const std::string next = ascii::Upper(tokens[i].text);
        return next != "TRAN" && next != "TRANSACTION" && next != "DISTRIBUTED" && next != "TRY" && next != "CATCH";
    }
    return true;
}

// Reads nodes until `close` and leaves pos on that closing token, or at the end of the tokens, for
// the caller to tell the two apart. The top level passes an empty `close` and runs to the end.
Nodes BuildLevel(const std::vector<Token>& tokens, std::size_t& pos, std::string_view close, std::size_t depth) {
    Nodes nodes;
    while (pos < tokens.size()) {
        const Token& token = tokens[pos];
        if (!close.empty() && Closes(token, close)) return nodes;
        if (IsStrayClose(token)) throw RewriteError("unbalanced '" + token.text + "'");
        ++pos;
        const std::string_view inner = ClosingFor(token);
        // pos has already moved on, hence pos - 1. BEGIN TRAN stays a plain word here, so no END
        // is expected for it.
        if (inner.empty() || !OpensBlock(tokens, pos - 1)) {
            nodes.push_back({token, {}, std::nullopt});
            continue;
        }
        // depth is the number of groups already open, starting at 0, so 100 nested groups pass and
        // the 101st is refused before the recursion.
        if (depth == kMaxNesting) {
            throw RewriteError("the text nests brackets, CASE or BEGIN more than " + std::to_string(kMaxNesting) +
                               " levels deep");
        }
        Node group{token, BuildLevel(tokens, pos, inner, depth + 1), std::nullopt};
        if (pos >= tokens.size()) throw RewriteError("'" + token.text + "' without '" + std::string(inner) + "'");
        // A node counts as a group from the moment `close` is set.
        group.close = tokens[pos++];
        nodes.push_back(std::move(group));
    }
    return nodes;
}

}  // namespace

Nodes BuildTree(const std::vector<Token>& tokens) {
    std::size_t pos = 0;
    return BuildLevel(tokens, pos, {}, 0);
}

std::string Render(const Nodes& nodes) {
    std::string out;
    RenderInto(out, nodes, 0, nodes.size());
    return out;
}

std::string RenderTrimmed(const Nodes& nodes, std::size_t begin, std::size_t end) {
    while (begin < end && IsTrivia(nodes[begin])) ++begin;
    while (end > begin && IsTrivia(nodes[end - 1])) --end;
    std::string out;
    RenderInto(out, nodes, begin, end);
    return out;
}

bool IsTrivia(const Node& node) {
    return !node.IsGroup() && (node.token.kind == TokenKind::Space || node.token.kind == TokenKind::Comment);
}

// Only the node's text is folded, so `upper` must be given in upper case. A complete CASE ... END
// is a group and does not match the word CASE.
bool IsWord(const Node& node, std::string_view upper) {
    return !node.IsGroup() && node.token.kind == TokenKind::Word && ascii::Upper(node.token.text) == upper;
}

bool IsSymbol(const Node& node, std::string_view symbol) {
    return !node.IsGroup() && node.token.kind == TokenKind::Symbol && node.token.text == symbol;
}

bool IsGroup(const Node& node, std::string_view open) {
    return node.IsGroup() && ascii::Upper(node.token.text) == open;
}

std::size_t NextSignificant(const Nodes& nodes, std::size_t from) {
    while (from < nodes.size() && IsTrivia(nodes[from])) ++from;
    return from;
}

std::size_t PreviousSignificant(const Nodes& nodes, std::size_t before) {
    while (before > 0) {
        // Decrements before looking, so the node at `before` itself is not examined.
        if (!IsTrivia(nodes[--before])) return before;
    }
    return std::string::npos;
}

std::size_t FindWord(const Nodes& nodes, std::string_view upper, std::size_t from) {
    while (from < nodes.size() && !IsWord(nodes[from], upper)) ++from;
    return from;
}

// Copies the range, so the caller's nodes stay usable.
std::vector<Nodes> SplitOnCommas(const Nodes& nodes, std::size_t begin, std::size_t end) {
    return SplitOnCommas(
        Nodes(nodes.begin() + static_cast<std::ptrdiff_t>(begin), nodes.begin() + static_cast<std::ptrdiff_t>(end)));
}

// n commas give n + 1 pieces, some perhaps empty, and no nodes at all give one empty piece. "a,
// f(b, c)" gives two, since the inner comma is a child of the group.
std::vector<Nodes> SplitOnCommas(Nodes nodes) {
    std::vector<Nodes> pieces(1);
    for (Node& node : nodes) {
        if (IsSymbol(node, ",")) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(std::move(node));
        }
    }
    return pieces;
}

// dbo.f(x) and CASE ... END pass; a + b and a IS NULL do not. Blanks alone are no operand and give
// false.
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

// Trims first, then decides: " a + 1 " becomes (a + 1), while " x " becomes just x.
Nodes AsOperand(Nodes nodes) {
    while (!nodes.empty() && IsTrivia(nodes.back())) nodes.pop_back();
    nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(NextSignificant(nodes, 0)));
    if (IsSimpleOperand(nodes)) return nodes;
    return {MakeParenthesised(std::move(nodes))};
}

// The moved-from nodes stay in place, so `nodes` keeps its size and indices into it remain valid.
// `out` must be a different vector.
void MoveRange(Nodes& out, Nodes& nodes, std::size_t begin, std::size_t end) {
    out.insert(out.end(), std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(begin)),
               std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(end)));
}

Node MakeToken(TokenKind kind, std::string text) { return {{kind, std::move(text)}, {}, std::nullopt}; }

// Setting the closing token is what makes the node a group.
Node MakeParenthesised(Nodes children) {
    return {{TokenKind::Symbol, "("}, std::move(children), Token{TokenKind::Symbol, ")"}};
}

}  // namespace velta::sql

// Statement text as a tree: tokens, with bracketed runs as groups so that every rewrite sees one
// nesting level at a time. Groups are ( ), { }, CASE ... END and BEGIN ... END.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/sql_tokens.h"

namespace velta::sql {

struct Node {
    Token token;                 // the token, or the opening token of a group
    std::vector<Node> children;  // the contents of a group
    std::optional<Token> close;  // the closing token of a group

    bool IsGroup() const { return close.has_value(); }
};
using Nodes = std::vector<Node>;

// Groups nest at most this deep. Every rewrite walks the tree recursively, so deeper text is
// refused before it can exhaust the stack.
constexpr std::size_t kMaxNesting = 100;

// Throws RewriteError for unbalanced brackets, CASE/BEGIN without END, or groups nested deeper
// than kMaxNesting.
Nodes BuildTree(const std::vector<Token>& tokens);

// The text of nodes; a blank is put between two pieces that would otherwise run together.
std::string Render(const Nodes& nodes);
// The text of nodes[begin, end) without leading and trailing blanks and comments.
std::string RenderTrimmed(const Nodes& nodes, std::size_t begin, std::size_t end);
inline std::string RenderTrimmed(const Nodes& nodes) { return RenderTrimmed(nodes, 0, nodes.size()); }

// Blanks and comments.
bool IsTrivia(const Node& node);
// A plain word equal to `upper` without regard to case.
bool IsWord(const Node& node, std::string_view upper);
bool IsSymbol(const Node& node, std::string_view symbol);
// A group opened by `open` ("(", "{", "CASE" or "BEGIN", without regard to case).
bool IsGroup(const Node& node, std::string_view open);

// Index of the first node at or after `from` that is not trivia; nodes.size() when none.
std::size_t NextSignificant(const Nodes& nodes, std::size_t from);
// Index of the last node before `before` that is not trivia; npos when none.
std::size_t PreviousSignificant(const Nodes& nodes, std::size_t before);
// Index of the first word `upper` at or after `from` on this level; nodes.size() when none.
std::size_t FindWord(const Nodes& nodes, std::string_view upper, std::size_t from = 0);

// The pieces of nodes[begin, end) separated by commas on this level.
std::vector<Nodes> SplitOnCommas(const Nodes& nodes, std::size_t begin, std::size_t end);
// The pieces of all the nodes; pass them moved when they are not needed afterwards.
std::vector<Nodes> SplitOnCommas(Nodes nodes);

// True when nodes form one operand that needs no parentheses under any operator: a literal, a
// name, a call or a bracketed group.
bool IsSimpleOperand(const Nodes& nodes);

// Moves nodes[begin, end) to the end of `out`; rewrites move subtrees instead of copying them, so
// their cost does not grow with the depth of nesting.
void MoveRange(Nodes& out, Nodes& nodes, std::size_t begin, std::size_t end);

Node MakeToken(TokenKind kind, std::string text);
Node MakeParenthesised(Nodes children);
// The nodes, trimmed, in parentheses unless they are a simple operand.
Nodes AsOperand(Nodes nodes);

}  // namespace velta::sql

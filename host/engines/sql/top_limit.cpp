#include "sql/top_limit.h"

#include <algorithm>

#include "sql/rewrite_error.h"

namespace velta::sql {
namespace {

bool IsCompoundOperator(const Node& node) {
    return IsWord(node, "UNION") || IsWord(node, "INTERSECT") || IsWord(node, "EXCEPT");
}

struct TopClause {
    std::size_t select;  // the SELECT word
    std::size_t top;     // the TOP word
    std::size_t after;   // first node after the count and its trailing blanks
    std::string count;
};

std::optional<TopClause> FindTop(const Nodes& nodes, std::size_t from) {
    for (std::size_t s = from; s < nodes.size(); ++s) {
        if (!IsWord(nodes[s], "SELECT")) continue;
        std::size_t top = NextSignificant(nodes, s + 1);
        if (top < nodes.size() && (IsWord(nodes[top], "DISTINCT") || IsWord(nodes[top], "ALL"))) {
            top = NextSignificant(nodes, top + 1);
        }
        if (top == nodes.size() || !IsWord(nodes[top], "TOP")) continue;
        const std::size_t count = NextSignificant(nodes, top + 1);
        TopClause clause{s, top, NextSignificant(nodes, count + 1), {}};
        if (count < nodes.size() && IsGroup(nodes[count], "(")) {
            clause.count = RenderTrimmed(nodes[count].children);
        } else if (count < nodes.size() &&
                   (nodes[count].token.kind == TokenKind::Number || nodes[count].token.kind == TokenKind::Parameter)) {
            clause.count = nodes[count].token.text;
        }
        if (clause.count.empty()) throw RewriteError("TOP needs a row count");
        const std::size_t modifier = clause.after;
        if (modifier < nodes.size() && IsWord(nodes[modifier], "PERCENT")) {
            throw RewriteError("TOP ... PERCENT cannot be rewritten");
        }
        if (modifier < nodes.size() && IsWord(nodes[modifier], "WITH")) {
            throw RewriteError("TOP ... WITH TIES cannot be rewritten");
        }
        return clause;
    }
    return std::nullopt;
}

Nodes LimitNodes(const std::string& count) {
    return {MakeToken(TokenKind::Space, " "), MakeToken(TokenKind::Word, "LIMIT"), MakeToken(TokenKind::Space, " "),
            MakeToken(TokenKind::Number, count)};
}

// One past the select's member: up to the next compound operator, or in a compound select up
// to its ORDER BY, else to the end; trailing blanks stay outside, but the count never does.
std::size_t MemberEnd(const Nodes& nodes, const TopClause& clause, bool compound) {
    std::size_t end = clause.select + 1;
    while (end < nodes.size() && !IsCompoundOperator(nodes[end])) ++end;
    if (compound && end == nodes.size()) end = FindWord(nodes, "ORDER", clause.select);
    while (end > clause.after && IsTrivia(nodes[end - 1])) --end;
    return std::max(end, clause.after);
}

// The member as SELECT ... LIMIT n, wrapped as SELECT * FROM (...) in a compound select; its
// nodes are moved out of `nodes`.
Nodes LimitedMember(Nodes& nodes, const TopClause& clause, std::size_t memberEnd, bool compound) {
    Nodes member;
    MoveRange(member, nodes, clause.select, clause.top);
    MoveRange(member, nodes, clause.after, memberEnd);
    for (Node& node : LimitNodes(clause.count)) member.push_back(std::move(node));
    if (!compound) return member;
    return {MakeToken(TokenKind::Word, "SELECT"), MakeToken(TokenKind::Space, " "),   MakeToken(TokenKind::Symbol, "*"),
            MakeToken(TokenKind::Space, " "),     MakeToken(TokenKind::Word, "FROM"), MakeToken(TokenKind::Space, " "),
            MakeParenthesised(std::move(member))};
}

}  // namespace

void RewriteTop(Nodes& nodes) {
    for (Node& node : nodes) {
        if (node.IsGroup()) RewriteTop(node.children);
    }
    const bool compound = std::ranges::any_of(nodes, IsCompoundOperator);
    // One pass: nodes before `done` are in `out` already.
    Nodes out;
    std::size_t done = 0;
    for (std::optional<TopClause> clause = FindTop(nodes, 0); clause; clause = FindTop(nodes, done)) {
        const std::size_t memberEnd = MemberEnd(nodes, *clause, compound);
        MoveRange(out, nodes, done, clause->select);
        for (Node& node : LimitedMember(nodes, *clause, memberEnd, compound)) out.push_back(std::move(node));
        done = memberEnd;
    }
    if (done == 0) return;
    MoveRange(out, nodes, done, nodes.size());
    nodes = std::move(out);
}

}  // namespace velta::sql

/*
 * Replaces the TOP count of a SELECT by a LIMIT at the end of that SELECT. RewriteTop handles
 * nested groups first, then alternates FindTop and ApplyTop on its own level until no TOP is
 * found. A SELECT that is a member of a UNION, INTERSECT or EXCEPT is also wrapped in a subquery,
 * because SQLite accepts a LIMIT only after the whole compound.
 */
#include "sql/top_limit.h"

#include "sql/rewrite_error.h"

namespace velta::sql {
namespace {

bool IsCompoundOperator(const Node& node) {
    return IsWord(node, "UNION") || IsWord(node, "INTERSECT") || IsWord(node, "EXCEPT");
}

// The indexes refer to one node list and are out of date once ApplyTop has replaced it, so each
// pass searches afresh.
struct TopClause {
    std::size_t select;  // the SELECT word
    std::size_t top;     // the TOP word
    std::size_t after;   // first node after the count and its trailing blanks
    std::string count;
};

// Finds the first SELECT on this level that has a TOP, looking past DISTINCT or ALL. A SELECT
// without one is skipped, and groups are not entered.
std::optional<TopClause> FindTop(const Nodes& nodes) {
    for (std::size_t s = 0; s < nodes.size(); ++s) {
        if (!IsWord(nodes[s], "SELECT")) continue;
        std::size_t top = NextSignificant(nodes, s + 1);
        if (top < nodes.size() && (IsWord(nodes[top], "DISTINCT") || IsWord(nodes[top], "ALL"))) {
            top = NextSignificant(nodes, top + 1);
        }
        if (top == nodes.size() || !IsWord(nodes[top], "TOP")) continue;
        const std::size_t count = NextSignificant(nodes, top + 1);
        // If nothing follows TOP, count equals nodes.size() and after lies past the end, but the
        // empty count throws before after is used.
        TopClause clause{s, top, NextSignificant(nodes, count + 1), {}};
        if (count < nodes.size() && IsGroup(nodes[count], "(")) {
            // The parentheses are dropped here, so "TOP (10)" and "TOP 10" both give the count
            // "10".
            clause.count = RenderTrimmed(nodes[count].children);
        } else if (count < nodes.size() && (nodes[count].token.kind == TokenKind::Number ||
                                            nodes[count].token.kind == TokenKind::Parameter)) {
            clause.count = nodes[count].token.text;
        }
        if (clause.count.empty()) throw RewriteError("TOP needs a row count");
        const std::size_t modifier = clause.after;
        // LIMIT takes a number of rows and knows neither percentages nor ties, so both forms are
        // refused instead of changing the result.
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
    return {MakeToken(TokenKind::Space, " "), MakeToken(TokenKind::Word, "LIMIT"),
            MakeToken(TokenKind::Space, " "), MakeToken(TokenKind::Number, count)};
}

// Turns "SELECT TOP 5 a FROM t ORDER BY a" into "SELECT a FROM t ORDER BY a LIMIT 5". In a
// compound only the member with the TOP is limited.
void ApplyTop(Nodes& nodes, const TopClause& clause) {
    bool compound = false;
    std::size_t memberEnd = nodes.size();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!IsCompoundOperator(nodes[i])) continue;
        compound = true;
        // The member ends at the first operator after its SELECT. An operator before it still
        // marks the statement as compound.
        if (i > clause.select && memberEnd == nodes.size()) memberEnd = i;
    }
    // In the last member no operator follows, and a trailing ORDER BY sorts the whole compound, so
    // it must stay outside the wrapped member. Without an ORDER the member runs to the end.
    if (compound && memberEnd == nodes.size()) memberEnd = FindWord(nodes, "ORDER", clause.select);
    while (memberEnd > clause.select && IsTrivia(nodes[memberEnd - 1])) --memberEnd;

    // Skipping from TOP to the node after the count keeps a DISTINCT or ALL that stands before
    // TOP.
    Nodes member(nodes.begin() + clause.select, nodes.begin() + clause.top);
    member.insert(member.end(), nodes.begin() + clause.after, nodes.begin() + memberEnd);
    for (Node& node : LimitNodes(clause.count)) member.push_back(std::move(node));
    if (compound) {
        // "SELECT TOP 5 a FROM t UNION ..." becomes "SELECT * FROM (SELECT a FROM t LIMIT 5) UNION
        // ...".
        Nodes wrapped = {MakeToken(TokenKind::Word, "SELECT"), MakeToken(TokenKind::Space, " "),
                         MakeToken(TokenKind::Symbol, "*"),    MakeToken(TokenKind::Space, " "),
                         MakeToken(TokenKind::Word, "FROM"),   MakeToken(TokenKind::Space, " "),
                         MakeParenthesised(std::move(member))};
        member = std::move(wrapped);
    }
    Nodes out(nodes.begin(), nodes.begin() + clause.select);
    out.insert(out.end(), member.begin(), member.end());
    // The blanks cut from the end of the member are copied here, which keeps it apart from the
    // operator or ORDER that follows.
    out.insert(out.end(), nodes.begin() + memberEnd, nodes.end());
    nodes = std::move(out);
}

}  // namespace

void RewriteTop(Nodes& nodes) {
    for (Node& node : nodes) {
        if (node.IsGroup()) RewriteTop(node.children);
    }
    while (const std::optional<TopClause> clause = FindTop(nodes)) ApplyTop(nodes, *clause);
}

}  // namespace velta::sql

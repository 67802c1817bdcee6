/*
 * Replaces ODBC escapes in a statement tree and recognises a statement that is nothing but a
 * procedure call. RewriteOdbcEscapes rebuilds each level into a new node list, inner levels first,
 * so an escape nested in the arguments of another is already plain SQL when the outer one is
 * replaced. A {call ...} met during that walk is refused, so ParseCallEscape has to see the
 * statement before the walk starts.
 */
#include "sql/odbc_escapes.h"

#include "sql/date_text.h"
#include "sql/rewrite_error.h"
#include "sql/statement_parts.h"
#include "velta/abi/ascii_case.h"

namespace velta::sql {
namespace {

// The significant nodes of an escape's contents.
Nodes Significant(Nodes nodes) {
    std::erase_if(nodes, IsTrivia);
    return nodes;
}

// a <op> b for the two arguments of a call, each in parentheses when it needs them.
Node BinaryOperation(Node& call, std::string_view name, std::string_view op) {
    // The split looks at one level, so MOD(f(a, b), c) gives two pieces; an empty list gives one
    // empty piece and fails the count.
    std::vector<Nodes> arguments = SplitOnCommas(std::move(call.children));
    if (arguments.size() != 2) throw RewriteError("{fn " + std::string(name) + "} needs two arguments");
    Nodes expression = AsOperand(std::move(arguments[0]));
    expression.push_back(MakeToken(TokenKind::Space, " "));
    expression.push_back(MakeToken(TokenKind::Symbol, std::string(op)));
    expression.push_back(MakeToken(TokenKind::Space, " "));
    for (Node& node : AsOperand(std::move(arguments[1]))) expression.push_back(std::move(node));
    // The outer parentheses keep the result a single operand: {fn MOD(a + 1, b)} * 2 becomes ((a +
    // 1) % b) * 2.
    return MakeParenthesised(std::move(expression));
}

Nodes FunctionEscape(Nodes& parts) {
    // parts holds the word FN, the function name and its argument group, so a name without
    // parentheses is refused.
    if (parts.size() != 3 || parts[1].token.kind != TokenKind::Word || !IsGroup(parts[2], "(")) {
        throw RewriteError("malformed {fn ...} escape");
    }
    const std::string name = ascii::Upper(parts[1].token.text);
    if (name == "MOD") return {BinaryOperation(parts[2], name, "%")};
    if (name == "CONCAT") return {BinaryOperation(parts[2], name, "||")};
    Node& function = parts[1];
    if (name == "UCASE") function.token.text = "upper";
    if (name == "LCASE") function.token.text = "lower";
    return {std::move(function), std::move(parts[2])};
}

Nodes DateEscape(Nodes& parts) {
    if (parts.size() == 2 && parts[1].token.kind == TokenKind::String) {
        const std::string& literal = parts[1].token.text;  // with its quotes
        // A String token includes both quotes, so there are at least two characters to strip.
        const std::string_view date = std::string_view(literal).substr(1, literal.size() - 2);
        // Ten characters is the length of yyyy-mm-dd, so a text with a time part is refused
        // whatever the parser accepts. The literal goes out unchanged, quotes included.
        if (date.size() == 10 && ParseIsoDateTime(date)) return {std::move(parts[1])};
    }
    throw RewriteError("{d ...} needs a date 'yyyy-mm-dd'");
}

Nodes ReplaceEscape(Node& escape) {
    // The kind is read before the children are moved into parts; an escape without contents gives
    // an empty kind and is reported as not rewritable.
    const std::size_t first = NextSignificant(escape.children, 0);
    const std::string kind = first < escape.children.size() ? ascii::Upper(escape.children[first].token.text) : "";
    if (kind == "CALL") throw RewriteError("{call ...} must be the whole statement");
    if (kind != "FN" && kind != "D") {
        throw RewriteError("ODBC escape {" + RenderTrimmed(escape.children) + "} cannot be rewritten");
    }
    Nodes parts = Significant(std::move(escape.children));
    return kind == "FN" ? FunctionEscape(parts) : DateEscape(parts);
}

}  // namespace

void RewriteOdbcEscapes(Nodes& nodes) {
    Nodes rewritten;
    for (Node& node : nodes) {
        // Inner escapes must be gone before ReplaceEscape moves the arguments out of this node.
        if (node.IsGroup()) RewriteOdbcEscapes(node.children);
        if (!IsGroup(node, "{")) {
            rewritten.push_back(std::move(node));
            continue;
        }
        for (Node& replacement : ReplaceEscape(node)) rewritten.push_back(std::move(replacement));
    }
    nodes = std::move(rewritten);
}

// Works on copies without blanks and comments, so when the answer is nullopt the caller still has
// the statement intact for the ordinary rewrite.
std::optional<ProcedureCall> ParseCallEscape(const Nodes& statement) {
    const Nodes outer = Significant(statement);
    if (outer.size() != 1 || !IsGroup(outer[0], "{")) return std::nullopt;
    const Nodes parts = Significant(outer[0].children);
    if (parts.empty() || !IsWord(parts[0], "CALL")) return std::nullopt;
    const std::optional<Name> name = ReadName(parts, 1);
    // Index of the node after the name. For {call p(:a)} that is 2 of 3 nodes, and the last one
    // must be the parenthesised list; for {call p} it equals the size.
    const std::size_t list = name ? name->end : parts.size();
    const bool wellFormed = name && (list == parts.size() || (list + 1 == parts.size() && IsGroup(parts[list], "(")));
    if (!wellFormed) throw RewriteError("malformed {call ...} escape");
    ProcedureCall call{name->text, {}};
    // SplitOnCommas would turn empty parentheses into one empty argument, so {call p()} skips the
    // split and has none.
    if (list < parts.size() && NextSignificant(parts[list].children, 0) < parts[list].children.size()) {
        for (const Nodes& argument : SplitOnCommas(parts[list].children)) {
            call.arguments.push_back(RenderTrimmed(argument));
        }
    }
    return call;
}

}  // namespace velta::sql

/*
 * Walks the node tree once and edits it in place, replacing function names, arguments, temporary
 * table names and compared date literals. Arguments are rewritten before the call around them, so
 * nested calls are already in their new form when an outer call rearranges them. The helpers
 * replace the children of the call's group but add or remove nothing in the list being walked,
 * which keeps its indexes and references valid.
 */
#include "sql/function_rewrites.h"

#include "sql/date_text.h"
#include "sql/rewrite_error.h"

namespace velta::sql {
namespace {

constexpr std::string_view kComparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};

bool IsComparison(const Nodes& nodes, std::size_t index) {
    // A neighbour search that runs off the list gives an index outside it, which counts as no
    // comparison.
    if (index >= nodes.size()) return false;
    for (std::string_view op : kComparisons) {
        if (IsSymbol(nodes[index], op)) return true;
    }
    return false;
}

// 'yyyymmdd' or 'yyyy/mm/dd' naming a calendar date, as 'yyyy-mm-dd'; nullopt otherwise.
std::optional<std::string> IsoDateOf(const std::string& literal) {
    // The literal still has its quotes, so they are cut off first. '20240305' is split at 4 and 6,
    // '2024/03/05' at 5 and 8, and both give '2024-03-05'. ParseIsoDateTime() then refuses text
    // that is no date, such as '20241305' with its month 13.
    const std::string_view text = std::string_view(literal).substr(1, literal.size() - 2);
    const bool compact = text.size() == 8;
    const bool slashed = text.size() == 10 && text[4] == '/' && text[7] == '/';
    if (!compact && !slashed) return std::nullopt;
    const std::string iso = std::string(text.substr(0, 4)) + "-" + std::string(text.substr(compact ? 4 : 5, 2)) + "-" +
                            std::string(text.substr(compact ? 6 : 8, 2));
    if (!ParseIsoDateTime(iso)) return std::nullopt;
    return "'" + iso + "'";
}

void RewriteDateLiteral(Nodes& nodes, std::size_t i) {
    // Either side may hold the operator, so both d >= '20240305' and '20240305' <= d are
    // rewritten. Only neighbours in the same list count: a literal inside brackets does not see an
    // operator outside them.
    const bool compared =
        IsComparison(nodes, NextSignificant(nodes, i + 1)) || IsComparison(nodes, PreviousSignificant(nodes, i));
    if (!compared) return;
    if (std::optional<std::string> iso = IsoDateOf(nodes[i].token.text)) nodes[i].token.text = *iso;
}

void RewriteLeft(Node& name, Node& call) {
    std::vector<Nodes> arguments = SplitOnCommas(std::move(call.children));
    if (arguments.size() != 2) throw RewriteError("Left() needs two arguments");
    name.token.text = "substr";
    // Builds the new argument list from the moved nodes: Left(x, 3) takes x, the constant start 1,
    // then the length 3.
    Nodes children = std::move(arguments[0]);
    children.push_back(MakeToken(TokenKind::Symbol, ","));
    children.push_back(MakeToken(TokenKind::Space, " "));
    children.push_back(MakeToken(TokenKind::Number, "1"));
    children.push_back(MakeToken(TokenKind::Symbol, ","));
    for (Node& node : arguments[1]) children.push_back(std::move(node));
    call.children = std::move(children);
}

void RewriteConvert(Node& name, Node& call) {
    std::vector<Nodes> arguments = SplitOnCommas(std::move(call.children));
    const Nodes& type = arguments[0];
    const std::size_t first = NextSignificant(type, 0);
    if (arguments.size() < 2 || arguments.size() > 3 || first == type.size() ||
        type[first].token.kind != TokenKind::Word) {
        throw RewriteError("CONVERT() needs a type and one or two arguments");
    }
    // The type becomes a string because SQLite would read varchar(20) as a function call. Spaces
    // are removed so that one type has one spelling: decimal(10, 2) and decimal(10,2) both give
    // 'decimal(10,2)'.
    std::string typeText;
    for (char c : RenderTrimmed(type)) {
        if (c != ' ') typeText += c;
    }
    name.token.text = "convert";
    Nodes children = {MakeToken(TokenKind::String, "'" + typeText + "'")};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        children.push_back(MakeToken(TokenKind::Symbol, ","));
        for (Node& node : arguments[i]) children.push_back(std::move(node));
    }
    call.children = std::move(children);
}

// TO_DATE('yyyymmdd' or 'yyyy/mm/dd', format) of a constant date: SQLite's date() of the ISO text,
// the form dates are stored in. The format only says how the first argument reads, which the
// literal itself already tells.
void RewriteToDate(Node& name, Node& call) {
    std::vector<Nodes> arguments = SplitOnCommas(std::move(call.children));
    const std::size_t first = arguments.empty() ? 0 : NextSignificant(arguments[0], 0);
    std::optional<std::string> iso;
    if (arguments.size() == 2 && first < arguments[0].size() && arguments[0][first].token.kind == TokenKind::String)
        iso = IsoDateOf(arguments[0][first].token.text);
    if (!iso) throw RewriteError("TO_DATE() needs a date literal 'yyyymmdd' and its format");
    name.token.text = "date";
    // Both arguments give way to the one ISO literal: TO_DATE('20240305', 'yyyymmdd') ends as
    // date('2024-03-05').
    call.children = {MakeToken(TokenKind::String, *iso)};
}

}  // namespace

// Meant to run once over a tree: a call already turned into convert('int', x) would be taken for
// CONVERT again and throw, since its first argument is now a string and not a type word.
void RewriteFunctions(Nodes& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& node = nodes[i];
        if (node.IsGroup()) {
            RewriteFunctions(node.children);
            continue;
        }
        if (node.token.kind == TokenKind::TempName) {
            node.token = {TokenKind::QuotedName, "temp.\"" + node.token.text + "\""};
        } else if (node.token.kind == TokenKind::String) {
            RewriteDateLiteral(nodes, i);
        } else if (node.token.kind == TokenKind::Word) {
            const std::size_t next = NextSignificant(nodes, i + 1);
            // A word counts as a function only when a bracket follows, which leaves the LEFT of
            // LEFT JOIN alone.
            if (next == nodes.size() || !IsGroup(nodes[next], "(")) continue;
            RewriteFunctions(nodes[next].children);
            if (IsWord(node, "ISNULL")) node.token.text = "IFNULL";
            if (IsWord(node, "LEFT")) RewriteLeft(node, nodes[next]);
            if (IsWord(node, "CONVERT")) RewriteConvert(node, nodes[next]);
            if (IsWord(node, "TO_DATE")) RewriteToDate(node, nodes[next]);
            // The group's children were rewritten above, so the loop steps over it and does not
            // visit them a second time.
            i = next;
        }
    }
}

}  // namespace velta::sql

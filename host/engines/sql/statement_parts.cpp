/*
 * Takes names, FROM items and SET assignments out of one level of a node tree by scanning it from
 * left to right. ReadName is the shared step: FROM items and assignments both begin with it, and
 * FindTarget searches the FROM items read that way. A bracketed group counts as one node, so
 * commas and words inside a subquery do not disturb the scan. The nodes stay unchanged; results
 * are texts and indexes.
 */
#include "sql/statement_parts.h"

#include "sql/rewrite_error.h"
#include "velta/abi/ascii_case.h"

namespace velta::sql {
namespace {

bool IsNamePart(const Node& node) {
    return !node.IsGroup() && (node.token.kind == TokenKind::Word || node.token.kind == TokenKind::QuotedName);
}

constexpr std::string_view kClauseWords[] = {"ON",   "JOIN",  "INNER", "LEFT",  "RIGHT",
                                             "FULL", "CROSS", "OUTER", "WHERE", "WITH"};

bool IsClauseWord(const Node& node) {
    for (std::string_view word : kClauseWords) {
        if (IsWord(node, word)) return true;
    }
    return false;
}

struct FromItem {
    std::string table;  // empty for a derived table
    std::string alias;
};

// Reads a name and an optional alias per item. In `a x JOIN b ON a.id = b.id` the items are {a, x}
// and {b, no alias}.
std::vector<FromItem> ReadFromItems(const Nodes& nodes, std::size_t begin, std::size_t end) {
    std::vector<FromItem> items;
    for (std::size_t i = NextSignificant(nodes, begin); i < end;) {
        FromItem item;
        std::size_t next = i + 1;
        if (const std::optional<Name> name = ReadName(nodes, i)) {
            item.table = name->text;
            next = name->end;
        }
        std::size_t alias = NextSignificant(nodes, next);
        if (alias < end && IsWord(nodes[alias], "AS")) alias = NextSignificant(nodes, alias + 1);
        // Without the clause word check, JOIN in `a JOIN b` would be taken as the alias of a.
        if (alias < end && IsNamePart(nodes[alias]) && !IsClauseWord(nodes[alias])) {
            item.alias = nodes[alias].token.text;
        }
        items.push_back(item);
        // On to the next item: after a comma or a JOIN, past any ON condition.
        std::size_t k = next;
        while (k < end && !IsSymbol(nodes[k], ",") && !IsWord(nodes[k], "JOIN")) ++k;
        i = NextSignificant(nodes, k + 1);
    }
    return items;
}

}  // namespace

std::optional<Name> ReadName(const Nodes& nodes, std::size_t i) {
    if (i >= nodes.size() || !IsNamePart(nodes[i])) return std::nullopt;
    Name name{nodes[i].token.text, i + 1};
    // The dot and the next part must follow directly, without trivia between. For `a.b.c` the end
    // moves from 1 to 3 to 5; a dot with no name after it is left out.
    while (name.end + 1 < nodes.size() && IsSymbol(nodes[name.end], ".") && IsNamePart(nodes[name.end + 1])) {
        name.text += "." + nodes[name.end + 1].token.text;
        name.end += 2;
    }
    return name;
}

std::optional<TableReference> FindTarget(const Nodes& nodes, std::size_t begin, std::size_t end,
                                         const std::string& target) {
    const std::vector<FromItem> items = ReadFromItems(nodes, begin, end);
    // Aliases of all items are tried before any table name, so with `items a, a b` the target a
    // means items.
    for (const FromItem& item : items) {
        if (!item.alias.empty() && ascii::SameName(item.alias, target)) return TableReference{item.table, item.alias};
    }
    for (const FromItem& item : items) {
        if (ascii::SameName(item.table, target)) {
            return TableReference{item.table, item.alias.empty() ? item.table : item.alias};
        }
    }
    return std::nullopt;
}

std::vector<Assignment> ReadAssignments(const Nodes& nodes, std::size_t begin, std::size_t end) {
    std::vector<Assignment> assignments;
    for (const Nodes& item : SplitOnCommas(nodes, begin, end)) {
        const std::size_t first = NextSignificant(item, 0);
        const std::optional<Name> column = ReadName(item, first);
        const std::size_t equals = column ? NextSignificant(item, column->end) : item.size();
        // This also catches an item that does not start with a name, for which `equals` was set to
        // the item's size.
        if (equals == item.size() || !IsSymbol(item[equals], "=")) {
            throw RewriteError("SET item '" + RenderTrimmed(item) + "' cannot be rewritten");
        }
        // `t.qty = t.qty + 1` gives the column qty and the value `t.qty + 1`; the value keeps its
        // qualifiers.
        const std::size_t dot = column->text.find_last_of('.');
        assignments.push_back({dot == std::string::npos ? column->text : column->text.substr(dot + 1),
                               RenderTrimmed(item, equals + 1, item.size())});
    }
    return assignments;
}

std::string Bracketed(const Nodes& nodes, std::size_t begin, std::size_t end) {
    const std::size_t first = NextSignificant(nodes, begin);
    // A leading bracket is not enough: `(a) + (b)` has more nodes after its first group and still
    // needs brackets around the whole.
    const bool single = first < end && IsGroup(nodes[first], "(") && NextSignificant(nodes, first + 1) >= end;
    const std::string text = RenderTrimmed(nodes, begin, end);
    return single ? text : "(" + text + ")";
}

std::size_t FindAnyWord(const Nodes& nodes, std::initializer_list<std::string_view> words, std::size_t from,
                        std::size_t end) {
    // Position decides, not the order of `words`: the word that comes earliest in the nodes wins.
    for (std::size_t i = from; i < end; ++i) {
        for (std::string_view word : words) {
            if (IsWord(nodes[i], word)) return i;
        }
    }
    return end;
}

}  // namespace velta::sql

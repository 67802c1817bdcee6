// Parts of UPDATE, DELETE and MERGE statements that their rewrites take apart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sql/sql_tree.h"

namespace velta::sql {

// A name as written, maybe qualified (owner.table, alias.column); `end` is one past its last node.
struct Name {
    std::string text;
    std::size_t end;
};
// The name starting at nodes[i]; nullopt when nodes[i] is not a word or quoted name.
std::optional<Name> ReadName(const Nodes& nodes, std::size_t i);

// A table of a FROM clause and the name the statement refers to it by (its alias, else itself).
struct TableReference {
    std::string table;
    std::string reference;
};

// The table of the FROM clause nodes[begin, end) that `target` stands for: the item with that
// alias, else the item of that table; nullopt when the target is not in the clause.
std::optional<TableReference> FindTarget(const Nodes& nodes, std::size_t begin, std::size_t end,
                                         const std::string& target);

// column = value, ... of a SET clause; a qualifier of the column (alias.column) is dropped.
struct Assignment {
    std::string column;
    std::string value;
};
std::vector<Assignment> ReadAssignments(const Nodes& nodes, std::size_t begin, std::size_t end);

// "(text)" unless nodes[begin, end) already is one bracketed group.
std::string Bracketed(const Nodes& nodes, std::size_t begin, std::size_t end);

// Index of the first of `words` on this level in [from, end); end when none.
std::size_t FindAnyWord(const Nodes& nodes, std::initializer_list<std::string_view> words, std::size_t from,
                        std::size_t end);

}  // namespace velta::sql

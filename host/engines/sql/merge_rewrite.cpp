/*
 * Splits one MERGE into an UPDATE and an INSERT, or just one of them, as its WHEN clauses ask. The
 * target, the source and the ON condition are read first, because the readers of the WHEN clauses
 * build their statements from these texts. Each WHEN clause is then handled as a range of nodes
 * that ends at the next WHEN. Keyword searches can run past that range, so their results are
 * compared with its end before use. Forms with no equivalent here throw.
 */
#include "sql/merge_rewrite.h"

#include <optional>

#include "sql/rewrite_error.h"
#include "sql/statement_parts.h"

namespace velta::sql {
namespace {

// A table or derived table of the MERGE with its alias; `end` is the index of the keyword after it.
struct Operand {
    std::string text;
    std::string alias;
    std::size_t end;

    // Used where the conditions refer to the table by its alias; INSERT INTO takes the bare text
    // instead.
    std::string WithAlias() const { return alias.empty() ? text : text + " AS " + alias; }
};

// Reads a name or a bracketed query, then an alias with or without AS, and requires nextWord after
// it. For items AS t USING it gives the text items, the alias t and the index of USING, from which
// the caller goes on.
Operand ReadOperand(const Nodes& nodes, std::size_t i, std::string_view nextWord) {
    Operand operand;
    if (i < nodes.size() && IsGroup(nodes[i], "(")) {
        operand.text = RenderTrimmed(nodes, i, i + 1);
        operand.end = i + 1;
    } else if (const std::optional<Name> name = ReadName(nodes, i)) {
        operand.text = name->text;
        operand.end = name->end;
    } else {
        throw RewriteError("MERGE needs a table before " + std::string(nextWord));
    }
    std::size_t alias = NextSignificant(nodes, operand.end);
    if (alias < nodes.size() && IsWord(nodes[alias], "AS")) alias = NextSignificant(nodes, alias + 1);
    // Without the test for nextWord, the USING of MERGE INTO items USING could be taken for an
    // alias.
    if (alias < nodes.size() && !IsWord(nodes[alias], nextWord) && ReadName(nodes, alias)) {
        operand.alias = nodes[alias].token.text;
        operand.end = alias + 1;
    }
    const std::size_t next = NextSignificant(nodes, operand.end);
    if (next == nodes.size() || !IsWord(nodes[next], nextWord)) {
        throw RewriteError("MERGE without " + std::string(nextWord));
    }
    // Moves from the end of the operand to the keyword itself, so that callers continue at end +
    // 1.
    operand.end = next;
    return operand;
}

// The conditions of a WHEN clause: its own AND condition and the Oracle form's trailing WHERE.
std::string Conditions(const Nodes& nodes, std::size_t andWord, std::size_t then, std::size_t where, std::size_t end) {
    // An AND after THEN belongs to the action and a WHERE at or past the end to a later clause, so
    // neither is used. Each condition gets its own brackets, since an OR inside it would otherwise
    // bind more weakly than the AND in front.
    std::string conditions;
    if (andWord < then) conditions += " AND " + Bracketed(nodes, andWord + 1, then);
    if (where < end) conditions += " AND " + Bracketed(nodes, where + 1, end);
    return conditions;
}

// The target, source and on fields must be filled before a WHEN clause is read. An update or
// insert without a value means no such clause has been seen yet, which is also how a second one is
// detected.
struct Merge {
    Operand target;
    Operand source;
    std::string on;
    std::optional<std::string> update;
    std::optional<std::string> insert;
};

void ReadMatched(const Nodes& nodes, std::size_t begin, std::size_t end, Merge& merge) {
    const std::size_t then = FindWord(nodes, "THEN", begin);
    const std::size_t action = NextSignificant(nodes, then + 1);
    if (then >= end || action >= end || !IsWord(nodes[action], "UPDATE")) {
        throw RewriteError("MERGE ... WHEN MATCHED supports only THEN UPDATE");
    }
    if (merge.update) throw RewriteError("MERGE with two WHEN MATCHED clauses cannot be rewritten");
    const std::size_t set = NextSignificant(nodes, action + 1);
    if (set >= end || !IsWord(nodes[set], "SET")) throw RewriteError("MERGE ... THEN UPDATE without SET");
    if (FindWord(nodes, "DELETE", set) < end) throw RewriteError("MERGE ... DELETE WHERE cannot be rewritten");
    const std::size_t where = FindWord(nodes, "WHERE", set);
    // Without a WHERE in this clause the assignments run up to the next WHEN or the end of the
    // statement.
    const std::size_t setEnd = std::min(where, end);
    std::string assignments;
    for (const Assignment& assignment : ReadAssignments(nodes, set + 1, setEnd)) {
        assignments += (assignments.empty() ? "" : ", ") + assignment.column + " = " + assignment.value;
    }
    // For target items t, source src s and SET qty = s.qty this gives UPDATE items AS t SET qty =
    // s.qty FROM src AS s WHERE, then the ON condition and the clause's own conditions.
    merge.update = "UPDATE " + merge.target.WithAlias() + " SET " + assignments + " FROM " + merge.source.WithAlias() +
                   " WHERE " + merge.on + Conditions(nodes, FindWord(nodes, "AND", begin), then, where, end);
}

void ReadNotMatched(const Nodes& nodes, std::size_t begin, std::size_t end, Merge& merge) {
    std::size_t i = NextSignificant(nodes, begin);
    if (i < end && IsWord(nodes[i], "BY")) {
        const std::size_t side = NextSignificant(nodes, i + 1);
        if (side >= end || !IsWord(nodes[side], "TARGET")) {
            throw RewriteError("MERGE ... WHEN NOT MATCHED BY SOURCE cannot be rewritten");
        }
        // Skips BY TARGET, which means the same as a plain NOT MATCHED, so that the searches below
        // start after it.
        i = NextSignificant(nodes, side + 1);
    }
    const std::size_t then = FindWord(nodes, "THEN", i);
    const std::size_t action = NextSignificant(nodes, then + 1);
    if (then >= end || action >= end || !IsWord(nodes[action], "INSERT")) {
        throw RewriteError("MERGE ... WHEN NOT MATCHED supports only THEN INSERT");
    }
    if (merge.insert) throw RewriteError("MERGE with two WHEN NOT MATCHED clauses cannot be rewritten");
    std::size_t next = NextSignificant(nodes, action + 1);
    // Stays empty when the statement has no column list; VALUES is then expected directly after
    // INSERT.
    std::string columns;
    if (next < end && IsGroup(nodes[next], "(")) {
        columns = " " + RenderTrimmed(nodes, next, next + 1);
        next = NextSignificant(nodes, next + 1);
    }
    const std::size_t values = NextSignificant(nodes, next + 1);
    if (next >= end || !IsWord(nodes[next], "VALUES") || values >= end || !IsGroup(nodes[values], "(")) {
        throw RewriteError("MERGE ... THEN INSERT without VALUES (...)");
    }
    const std::size_t where = FindWord(nodes, "WHERE", values);
    // The values are rendered without their brackets because they become a select list: VALUES
    // (s.id, 0) turns into SELECT s.id, 0. NOT EXISTS keeps the source rows that have no partner
    // in the target. The clause's own conditions stand outside that subquery, so they filter
    // source rows and do not affect what counts as a partner.
    merge.insert = "INSERT INTO " + merge.target.text + columns + " SELECT " + RenderTrimmed(nodes[values].children) +
                   " FROM " + merge.source.WithAlias() + " WHERE NOT EXISTS (SELECT 1 FROM " +
                   merge.target.WithAlias() + " WHERE " + merge.on + ")" +
                   Conditions(nodes, FindWord(nodes, "AND", i), then, where, end);
}

}  // namespace

std::vector<std::string> RewriteMerge(const Nodes& nodes) {
    if (FindWord(nodes, "OUTPUT") < nodes.size()) throw RewriteError("MERGE ... OUTPUT cannot be rewritten");
    std::size_t i = NextSignificant(nodes, NextSignificant(nodes, 0) + 1);
    if (i < nodes.size() && IsWord(nodes[i], "TOP")) throw RewriteError("MERGE TOP cannot be rewritten");
    if (i < nodes.size() && IsWord(nodes[i], "INTO")) i = NextSignificant(nodes, i + 1);
    Merge merge;
    merge.target = ReadOperand(nodes, i, "USING");
    merge.source = ReadOperand(nodes, NextSignificant(nodes, merge.target.end + 1), "ON");
    // The ON condition is everything between ON and the first WHEN, so at least one WHEN has to
    // exist.
    const std::size_t firstWhen = FindWord(nodes, "WHEN", merge.source.end);
    if (firstWhen == nodes.size()) throw RewriteError("MERGE without WHEN");
    merge.on = Bracketed(nodes, merge.source.end + 1, firstWhen);

    // Each round handles one clause and moves to the next WHEN; for the last clause end is the
    // size of the list, which stops the loop. A clause either fills its field of merge or throws,
    // so the result holds one or two statements.
    for (std::size_t when = firstWhen; when < nodes.size();) {
        const std::size_t end = FindWord(nodes, "WHEN", when + 1);
        const std::size_t kind = NextSignificant(nodes, when + 1);
        if (kind < end && IsWord(nodes[kind], "MATCHED")) {
            ReadMatched(nodes, kind + 1, end, merge);
        } else if (const std::size_t matched = NextSignificant(nodes, kind + 1);
                   kind < end && IsWord(nodes[kind], "NOT") && matched < end && IsWord(nodes[matched], "MATCHED")) {
            ReadNotMatched(nodes, matched + 1, end, merge);
        } else {
            throw RewriteError("MERGE ... WHEN needs MATCHED or NOT MATCHED");
        }
        when = end;
    }
    std::vector<std::string> statements;
    // The update comes first whatever the order of the clauses. Run after the insert, it would
    // also change the rows just inserted, since those can now satisfy the ON condition.
    if (merge.update) statements.push_back(*merge.update);
    if (merge.insert) statements.push_back(*merge.insert);
    return statements;
}

}  // namespace velta::sql

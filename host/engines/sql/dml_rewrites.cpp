/*
 * Rewrites UPDATE, DELETE and SELECT ... INTO by locating keywords in the node list and joining
 * the rendered pieces between them into new text. The statement itself is not changed. UPDATE and
 * DELETE first refuse the clauses they cannot carry over, then evaluate their joins in a subquery
 * that yields rowids of the target. Statements that need no change are rendered as they are.
 */
#include "sql/dml_rewrites.h"

#include "sql/rewrite_error.h"
#include "sql/statement_parts.h"
#include "velta/abi/ascii_case.h"

namespace velta::sql {
namespace {

// A search that finds nothing answers the end of the searched range, so an index below the size
// means the clause is present. Throwing here keeps such a clause from being dropped or passed on
// in the new text.
void RejectClauses(const Nodes& statement, const char* kind) {
    const std::size_t clause = FindAnyWord(statement, {"OUTPUT", "OPTION"}, 0, statement.size());
    if (clause < statement.size()) {
        throw RewriteError(std::string(kind) + " ... " + ascii::Upper(statement[clause].token.text) +
                           " cannot be rewritten");
    }
}

// The node after the statement's first word; throws for TOP there.
std::size_t AfterVerb(const Nodes& statement, const char* kind) {
    const std::size_t next = NextSignificant(statement, NextSignificant(statement, 0) + 1);
    if (next < statement.size() && IsWord(statement[next], "TOP")) {
        throw RewriteError(std::string(kind) + " TOP cannot be rewritten");
    }
    return next;
}

// Takes the index as FindWord() returned it: the statement's size means there is no WHERE and
// gives an empty string.
std::string WhereClause(const Nodes& statement, std::size_t where) {
    return where < statement.size() ? " WHERE " + RenderTrimmed(statement, where + 1, statement.size()) : "";
}

}  // namespace

std::string RewriteUpdate(const Nodes& statement) {
    RejectClauses(statement, "UPDATE");
    const std::size_t target = AfterVerb(statement, "UPDATE");
    const std::size_t set = FindWord(statement, "SET", target);
    if (set == statement.size()) throw RewriteError("UPDATE without SET");
    const std::size_t from = FindWord(statement, "FROM", set);
    // The assignments end at the first FROM or WHERE after SET, or at the end of the statement
    // when there is neither.
    const std::vector<Assignment> items =
        ReadAssignments(statement, set + 1, FindAnyWord(statement, {"FROM", "WHERE"}, set, statement.size()));
    if (from == statement.size()) return RenderTrimmed(statement);
    const std::size_t where = FindWord(statement, "WHERE", from);
    const std::optional<TableReference> table =
        FindTarget(statement, from + 1, where, RenderTrimmed(statement, target, set));
    if (!table) return RenderTrimmed(statement);

    // The new values are computed inside the subquery, where the names of the joined tables can be
    // used; outside it only velta_src is read. For SET a = s.x, b = 0 the two strings become 'a =
    // velta_src.velta_value1, b = velta_src.velta_value2' and ', s.x AS velta_value1, 0 AS
    // velta_value2'. The leading comma of the second follows the rowid column.
    std::string assignments;
    std::string values;
    int number = 0;
    for (const Assignment& assignment : items) {
        const std::string name = "velta_value" + std::to_string(++number);
        assignments += (number > 1 ? ", " : "") + assignment.column + " = velta_src." + name;
        values += ", " + assignment.value + " AS " + name;
    }
    return "UPDATE " + table->table + " AS velta_target SET " + assignments + " FROM (SELECT " + table->reference +
           ".rowid AS velta_rowid" + values + " FROM " + RenderTrimmed(statement, from + 1, where) +
           WhereClause(statement, where) + ") AS velta_src WHERE velta_target.rowid = velta_src.velta_rowid";
}

std::string RewriteDelete(const Nodes& statement) {
    RejectClauses(statement, "DELETE");
    std::size_t target = AfterVerb(statement, "DELETE");
    const bool hasFrom = target < statement.size() && IsWord(statement[target], "FROM");
    // After an optional first FROM the target name follows; a FROM after that name is the one that
    // starts the joins.
    if (hasFrom) target = NextSignificant(statement, target + 1);
    const std::optional<Name> name = ReadName(statement, target);
    if (!name) throw RewriteError("DELETE without a table");
    const std::size_t from = NextSignificant(statement, name->end);
    if (from == statement.size() || !IsWord(statement[from], "FROM")) {
        return hasFrom ? RenderTrimmed(statement) : "DELETE FROM " + RenderTrimmed(statement, target, statement.size());
    }
    const std::size_t where = FindWord(statement, "WHERE", from);
    const std::optional<TableReference> table = FindTarget(statement, from + 1, where, name->text);
    const std::string joins = RenderTrimmed(statement, from + 1, where);
    // When the target is not among the joins, it is put in front of them: DELETE t FROM s WHERE
    // s.id = t.id selects t.rowid FROM t, s. IN also means that a row matched by several joined
    // rows is deleted once.
    return "DELETE FROM " + (table ? table->table : name->text) + " WHERE rowid IN (SELECT " +
           (table ? table->reference : name->text) + ".rowid FROM " + (table ? joins : name->text + ", " + joins) +
           WhereClause(statement, where) + ")";
}

std::string RewriteSelect(const Nodes& statement) {
    const std::size_t into = FindWord(statement, "INTO");
    if (into == statement.size()) return RenderTrimmed(statement);
    const std::optional<Name> table = ReadName(statement, NextSignificant(statement, into + 1));
    if (!table) throw RewriteError("SELECT ... INTO without a table");
    // Everything before INTO and everything after the table name is kept, so SELECT a INTO n FROM
    // s becomes CREATE TABLE n AS SELECT a FROM s.
    return "CREATE TABLE " + table->text + " AS " + RenderTrimmed(statement, 0, into) + " " +
           RenderTrimmed(statement, table->end, statement.size());
}

}  // namespace velta::sql

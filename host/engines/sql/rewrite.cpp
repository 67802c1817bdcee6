/*
 * Turns one text into a list of SQLite statements or a single procedure call. The text is
 * tokenised, stripped of comments, built into a tree and split at semicolons; each statement is
 * then tried as a call escape and otherwise passes through the shared rewrites and the handling
 * for its leading verb. A RewriteError from any of these stages ends in Rewrite, which drops
 * partial results and returns just the message.
 */
#include "sql/rewrite.h"

#include "sql/dml_rewrites.h"
#include "sql/function_rewrites.h"
#include "sql/merge_rewrite.h"
#include "sql/odbc_escapes.h"
#include "sql/rewrite_error.h"
#include "sql/sql_tree.h"
#include "sql/string_concatenation.h"
#include "sql/top_limit.h"

namespace velta::sql {
namespace {

// Comments carry nothing for SQLite; dropping them removes the markers /*NOLOCK*/, /*TABLE*/ and
// /*SYS_SCHEMA*/ with the rest.
std::vector<Token> WithoutComments(std::vector<Token> tokens) {
    std::erase_if(tokens, [](const Token& token) { return token.kind == TokenKind::Comment; });
    return tokens;
}

// The statements of a batch: separated by ';', the whole maybe inside one BEGIN ... END.
std::vector<Nodes> SplitBatch(Nodes nodes) {
    const std::size_t first = NextSignificant(nodes, 0);
    if (first < nodes.size() && IsGroup(nodes[first], "BEGIN")) {
        for (std::size_t i = first + 1; i < nodes.size(); ++i) {
            if (!IsTrivia(nodes[i]) && !IsSymbol(nodes[i], ";")) {
                throw RewriteError("text after BEGIN ... END cannot be rewritten");
            }
        }
        nodes = std::move(nodes[first].children);
    }
    std::vector<Nodes> statements(1);
    for (Node& node : nodes) {
        // Semicolons inside a group belong to its children and do not split here.
        if (IsSymbol(node, ";")) {
            statements.emplace_back();
        } else {
            statements.back().push_back(std::move(node));
        }
    }
    // Drops empty pieces, so "a;;b;" gives two statements and RewriteStatement can rely on finding
    // a first significant node.
    std::erase_if(statements, [](const Nodes& statement) { return NextSignificant(statement, 0) == statement.size(); });
    return statements;
}

std::vector<std::string> RewriteStatement(Nodes statement) {
    for (const Node& node : statement) {
        // SplitBatch has already unwrapped an enclosing block, so a BEGIN group found here is a
        // further one.
        if (IsGroup(node, "BEGIN")) throw RewriteError("nested BEGIN ... END blocks cannot be rewritten");
    }
    // Escapes go first so that the later steps meet {fn LEFT(x, 2)} as an ordinary call.
    RewriteOdbcEscapes(statement);
    RewriteFunctions(statement);
    RewriteStringConcatenation(statement);
    RewriteTop(statement);
    // Taken after the shared rewrites because they may replace the node list, which would leave an
    // earlier reference dangling.
    const Node& verb = statement[NextSignificant(statement, 0)];
    if (IsWord(verb, "SELECT")) return {RewriteSelect(statement)};
    if (IsWord(verb, "UPDATE")) return {RewriteUpdate(statement)};
    if (IsWord(verb, "DELETE")) return {RewriteDelete(statement)};
    if (IsWord(verb, "MERGE")) return RewriteMerge(statement);
    for (std::string_view passThrough : {"INSERT", "WITH", "CREATE", "DROP"}) {
        if (IsWord(verb, passThrough)) return {RenderTrimmed(statement)};
    }
    throw RewriteError("statements starting with '" + Render({verb}) + "' cannot be rewritten");
}

}  // namespace

RewriteResult Rewrite(std::string_view mssqlText) {
    RewriteResult result;
    try {
        std::vector<Nodes> statements = SplitBatch(BuildTree(WithoutComments(Tokenize(mssqlText))));
        if (statements.empty()) throw RewriteError("the text holds no statement");
        for (Nodes& statement : statements) {
            if (std::optional<ProcedureCall> call = ParseCallEscape(statement)) {
                // Empty statements are already gone from the count, so "{call p};" still stands
                // alone.
                if (statements.size() > 1) throw RewriteError("{call ...} cannot be part of a batch");
                result.call = std::move(call);
                return result;
            }
            for (std::string& text : RewriteStatement(std::move(statement))) {
                result.statements.push_back(std::move(text));
            }
        }
    } catch (const RewriteError& error) {
        // A fresh result, so statements rewritten before the failing one are not handed out. Other
        // exception types pass through to the caller.
        return RewriteResult{{}, false, std::nullopt, error.what()};
    }
    // Counts the output, so a single MERGE that became several statements needs the savepoint too.
    result.inSavepoint = result.statements.size() > 1;
    return result;
}

}  // namespace velta::sql

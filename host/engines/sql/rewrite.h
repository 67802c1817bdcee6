// The kernel's rewrite of statement text written for Microsoft SQL Server into SQLite.
//
// Handled: the markers /*NOLOCK*/, /*TABLE*/ and /*SYS_SCHEMA*/ (dropped: the tables they mark
// live in the attached root database, which SQLite searches for unqualified names); ODBC escapes
// {fn ...}, {d 'yyyy-mm-dd'} and {call ...}; TOP(n) and TOP n; Left(x, n); '+' between strings;
// CONVERT(type, x [, style]); ISNULL(a, b); date literals 'yyyymmdd' and 'yyyy/mm/dd' compared
// with a value; UPDATE ... FROM and DELETE ... FROM with joins; MERGE; SELECT ... INTO;
// temporary tables #name; batches of statements separated by ';', optionally in BEGIN ... END.
// Parameters (:Name, ?) stay as they are. Functions SQLite lacks under the same name (year,
// getdate, isnumeric, convert, ...) come from RegisterSqlFunctions().
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velta::sql {

// A {call name(arguments)} of a server procedure: the name and each argument's text as written
// (for example ":pOrgRcd").
struct ProcedureCall {
    std::string name;
    std::vector<std::string> arguments;
};

struct RewriteResult {
    // The SQLite statements to run in this order.
    std::vector<std::string> statements;
    // True when the statements must run in one savepoint, all or nothing (a MERGE, a batch).
    bool inSavepoint = false;
    // Set for a {call ...}; `statements` is then empty.
    std::optional<ProcedureCall> call;
    // Not empty when the text cannot be rewritten; nothing else is set then.
    std::string error;

    bool ok() const { return error.empty(); }
};

RewriteResult Rewrite(std::string_view mssqlText);

}  // namespace velta::sql

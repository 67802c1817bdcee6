// UPDATE, DELETE and SELECT statements whose Microsoft SQL Server form SQLite does not accept.
#pragma once

#include <string>

#include "sql/sql_tree.h"

namespace velta::sql {

// UPDATE t SET c = v ... FROM <joins naming t> [WHERE w]: SQLite hides the target from the
// joins' ON conditions and joins it to the FROM clause itself, so the joins are evaluated in a
// subquery that carries the target's rowid and the new values:
//   UPDATE <table> AS velta_target SET c = velta_src.velta_value1, ...
//   FROM (SELECT t.rowid AS velta_rowid, v AS velta_value1, ... FROM <joins> [WHERE w])
//   AS velta_src WHERE velta_target.rowid = velta_src.velta_rowid
// This keeps every join kind exact, LEFT JOIN from the target included. An UPDATE without FROM,
// or whose target is not in its FROM clause, is SQLite's own form already.
std::string RewriteUpdate(const Nodes& statement);

// DELETE [FROM] t FROM <joins> [WHERE w] becomes
//   DELETE FROM <table> WHERE rowid IN (SELECT t.rowid FROM <joins> [WHERE w]);
// DELETE t WHERE ... gets its FROM.
std::string RewriteDelete(const Nodes& statement);

// SELECT ... INTO t FROM ... becomes CREATE TABLE t AS SELECT ... FROM ...
std::string RewriteSelect(const Nodes& statement);

}  // namespace velta::sql

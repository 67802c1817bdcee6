// '+' between strings, which Microsoft SQL Server reads as concatenation, becomes SQLite's '||'.
//
// The rewrite cannot see column types, so it decides by the operands it can read:
// - text: a string literal; a call of a string function (substr, ltrim, rtrim, upper, lower,
//   replace, concat, replicate, space, str, ...); CAST or CONVERT to char, varchar, nchar,
//   nvarchar or text; IFNULL/ISNULL/COALESCE with a text argument; a bracketed expression that
//   is text; the result of an earlier '+' of the same chain that was text;
// - number: a numeric literal; a call of count, sum, avg, year, month, day, length, abs, round,
//   ...; CAST or CONVERT to a numeric type; a product, quotient or negation;
// - anything else (a column, a parameter, a subquery, CASE) is unknown.
// '+' concatenates when one operand is text and neither is a number, and adds otherwise
// (the servers convert a string to the number's type in text + number).
// Limit: two operands that are both unknown, such as two text columns, are added; write one of
// them as CAST(x AS varchar(n)) to concatenate them.
#pragma once

#include "sql/sql_tree.h"

namespace velta::sql {

void RewriteStringConcatenation(Nodes& nodes);

}  // namespace velta::sql

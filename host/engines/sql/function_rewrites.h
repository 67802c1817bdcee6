// Rewrites of single expressions that SQLite writes differently.
#pragma once

#include "sql/sql_tree.h"

namespace velta::sql {

// On every level: ISNULL(a, b) to IFNULL(a, b); Left(x, n) to substr(x, 1, n);
// CONVERT(type, x [, style]) to convert('type', x [, style]) of RegisterSqlFunctions(); TO_DATE of a
// date literal to date('yyyy-mm-dd');
// #name to the temporary table temp."#name"; a date literal 'yyyymmdd' or 'yyyy/mm/dd' that is
// an operand of a comparison to 'yyyy-mm-dd', the form dates are stored in. Other literals are
// never touched: an 8-digit code compared with a text column stays as it is only when it is not
// a valid calendar date, which is the limit of this rule.
void RewriteFunctions(Nodes& nodes);

}  // namespace velta::sql

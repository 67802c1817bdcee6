// TOP of Microsoft SQL Server as SQLite's LIMIT.
#pragma once

#include "sql/sql_tree.h"

namespace velta::sql {

// On every level, SELECT [DISTINCT] TOP (n) ... (or TOP n) becomes SELECT [DISTINCT] ... LIMIT n,
// the limit after the select's ORDER BY. A member of a compound select (UNION, INTERSECT,
// EXCEPT) becomes SELECT * FROM (member LIMIT n), because a LIMIT at the end would limit the
// whole compound. TOP ... PERCENT and TOP ... WITH TIES throw RewriteError.
void RewriteTop(Nodes& nodes);

}  // namespace velta::sql

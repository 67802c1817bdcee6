// A server table brought to the structure of a table's description (its fields): the columns it
// lacks added in place, or, where a column keeps another kind of value, its records rebuilt into a
// table of the description; or a table the server lacks made of one.
#pragma once

#include <sql.h>

#include "catalogue_base.h"
#include "velta/abi/platform.h"

namespace velta::host {

// 0 when the table has every field's column now (those it lacked were added), kRebuildNeeded when
// a column holds another kind than its field, -1 when the table or a field could not be described or
// a column not added (the server's code to `error`; nothing changed).
int ConvertStructure(SQLHDBC connection, const TableDescr& target, const ErrorSink& error);
// The table made anew of the description, its records copied column by column (those of the fields
// the old one has), converted by the server, all in one transaction; 1 when done, 0 when nothing
// changed (the server's code to `error`). `progress`, when given, learns how many records were copied.
int Rebuild(SQLHDBC connection, const TableDescr& target, RebuildProgress progress, const ErrorSink& error);
// The table made of the description in one transaction; 1 when committed, 0 when not (the server's
// code to `error`).
int CreateTable(SQLHDBC connection, const TableDescr& target, const ErrorSink& error);

}  // namespace velta::host

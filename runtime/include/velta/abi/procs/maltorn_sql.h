// SQL procedures of the host's kernel module MALTORN.
#pragma once

#include "velta/abi/proc.h"

namespace velta::decl::maltorn {

// Statements read without locks from now on (1); answers 1.
VELTA_PROCEDURE(MALTORN, s_SetReadNolock_, int(int on));
// A heap copy (the C allocator's; the caller frees it) of the text rewritten for the server type,
// markers and dialect; null when it cannot be rewritten.
VELTA_PROCEDURE(MALTORN, s_CommutateSQLTextC_, char*(const char* text));
// A temporary table of the module may be named in statements on the firm's database from now on;
// non-zero when it may.
VELTA_PROCEDURE(MALTORN, s_RegisterFirmSQLTable_, int(const char* name));
// 2 Oracle, anything else Microsoft SQL Server; the host answers 1.
VELTA_PROCEDURE(MALTORN, s_CurrentServerType_, int());

// Appends the table's column names, comma-separated, to the text; 1 when appended.
VELTA_PROCEDURE(MALTORN, s_SQLAppendDatasetColumnsSTL_, int(TableDescr* table, char* text));

}  // namespace velta::decl::maltorn

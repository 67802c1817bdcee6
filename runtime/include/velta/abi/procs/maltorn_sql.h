// SQL procedures of the host's kernel module MALTORN.
#pragma once

#include <cstddef>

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

// Appends the names of the table's fields, comma-separated, to the text in a buffer of `size` bytes;
// 1 when appended, 0 with the text unchanged when the table has no field or the names do not fit.
VELTA_PROCEDURE(MALTORN, s_SQLAppendDatasetColumnsSTL_, int(TableDescr* table, char* text, size_t size));

}  // namespace velta::decl::maltorn

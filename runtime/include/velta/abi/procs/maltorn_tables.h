// Table procedures of the host's kernel module MALTORN: record numbers, record locks and the
// parameter blocks stored in a record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::maltorn {

// The number for a new record of the table, also written into its record-number field when that
// holds 0; numbers are never handed out twice.
VELTA_PROCEDURE(MALTORN, s_InsertRecordPrm_, int(TableDescr* table, const char* sourceFile, int line));
// Locks the current record (the callers pass 0 before and after the table); non-zero when locked.
VELTA_PROCEDURE(MALTORN, s_LockRecordPrm_,
                int(int reserved1, TableDescr* table, int reserved2, const char* sourceFile, int line));
VELTA_PROCEDURE(MALTORN, s_UnlockRecordPrm_, int(TableDescr* table, const char* sourceFile, int line));
// Deletes the current record, then releases its lock.
VELTA_PROCEDURE(MALTORN, s_UnlockDeletePrm_, int(TableDescr* table, const char* sourceFile, int line));
// Locks of a record given by its record number, whether or not it is current.
VELTA_PROCEDURE(MALTORN, s_LockRecordAbsPrm_, int(TableDescr* table, int32_t record, const char* sourceFile, int line));
VELTA_PROCEDURE(MALTORN, s_UnlockRecordAbsPrm_,
                int(TableDescr* table, int32_t record, const char* sourceFile, int line));
// Non-zero while any live process holds the record's lock.
VELTA_PROCEDURE(MALTORN, s_TestLockRecordAbsPrm_,
                int(TableDescr* table, int32_t record, const char* sourceFile, int line));
// Stores the values of a null-terminated list of fields in a parameter block (a field of the
// record), and gives them back by name; non-zero when done.
VELTA_PROCEDURE(MALTORN, s_SaveRkBlk_, int(MeroFD* block, MeroFD* const* fields));
VELTA_PROCEDURE(MALTORN, s_RestoreRkBlk_, int(const MeroFD* block, MeroFD* const* fields));

// A write transaction of the module's tables, and its end (flag 1 commits, 0 rolls back).
VELTA_PROCEDURE(MALTORN, XTransaction_, int(const char* module));
VELTA_PROCEDURE(MALTORN, XStopTransaction_, int(int commit, const char* module));
// The month's name (1..12) written into the destination, a buffer of kMonthNameBytes: form 0 the
// nominative ("Март"), form 1 the genitive ("марта"). 1 when written; 0 and an empty text otherwise.
constexpr size_t kMonthNameChars = 28;
constexpr size_t kMonthNameBytes = TextBytes(kMonthNameChars);
VELTA_PROCEDURE(MALTORN, f_Month_, int(int month, int form, char* destination));

}  // namespace velta::decl::maltorn

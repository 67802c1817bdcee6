// Procedures of the host's dictionary module GRIBAL.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::gribal {

// The code and name of a record of the article dictionary SprSpp; non-zero when found.
VELTA_PROCEDURE(GRIBAL, s_SP_Read_, int(int32_t* record, MeroFD* code, MeroFD* name, int option1, int option2));

// The KEKV combo's block: the dictionary's mode as the caller keeps it, where the caller keeps it,
// and the caller's cell of the chosen KEKV record (SprSpp).
struct KekvComboBlock {
    uint32_t mode;
    uint32_t* modeCell;
    int32_t* record;
    int32_t reserved;
};
// The KEKV combo (KAVUNE's item-procedure protocol): an edited code (leading blanks ignored) becomes
// the record with its code and name, an unknown or empty one no record; showing shows the record's.
VELTA_PROCEDURE(GRIBAL, s_SP_ProcCmb_,
                int(int message, uint32_t codeControl, uint32_t nameControl, KekvComboBlock* block));

// An entry of a free dictionary (1: payment purposes): its text becomes the text of the text block
// (kTableText); non-zero when the entry exists, else the block is left as it was.
VELTA_PROCEDURE(GRIBAL, s_SprF_Read_,
                int(int dictionary, int32_t* entry, int reserved1, int reserved2, int reserved3, TableDescr* block,
                    int reserved4, int reserved5));
// The user picks an entry of a free dictionary: it goes to `entry` and its text to the text block;
// non-zero when one was picked, else both are left as they were.
VELTA_PROCEDURE(GRIBAL, s_SprF_Select_,
                int(int dictionary, int32_t* entry, int reserved1, int reserved2, TableDescr* block, int reserved3,
                    int reserved4));

// The number of the dictionary of that name; 0 when there is none.
VELTA_PROCEDURE(GRIBAL, s_SprF2_GetCdN_, int(const char* name));
// The entries of a dictionary in record order: `next` 0 the first, else the one after the entry the
// handle names; its code into the text field and the handle moved to it. Non-zero while one was given.
VELTA_PROCEDURE(GRIBAL, s_SP_FirstNext_, int(int dictionary, int32_t* handle, MeroFD* code, int reserved, int next));

// Non-zero when the entry of a custom dictionary may be chosen.
VELTA_PROCEDURE(GRIBAL, s_SprF_IsSelecting_, int(int32_t entry));

}  // namespace velta::decl::gribal

// Procedures of the host's dictionary module GRIBAL.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::gribal {

// The code and name of a record of the article dictionary SprSpp; non-zero when found.
VELTA_PROCEDURE(GRIBAL, s_SP_Read_, int(int32_t* record, MeroFD* code, MeroFD* name, int option1, int option2));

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

}  // namespace velta::decl::gribal

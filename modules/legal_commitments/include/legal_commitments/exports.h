// The procedures of Savrel, the editor of legal commitments, that the host and the other modules
// call by name, in the order of its export list.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::savrel {

// The caller's state block is the 86-byte module state it keeps for QUENTAR's s_InitModule_; grid
// is the caller's data-source grid record, or null; the key fields receive the commitment (null:
// none). A new commitment: 2 when its postings were changed, else 1.
VELTA_PROCEDURE(Savrel, f_FinUob_InsDoc_, int32_t(void* state, void* grid, MeroFD* key, MeroFD* secondKey));
// 2 when the postings were changed; else 1 when the commitment was editable or saved when the
// editor closed, 0 when it was shown read-only, not found or refused.
VELTA_PROCEDURE(Savrel, f_FinUob_EditDoc_,
                int32_t(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey));
// The legal commitment's analytics tree (fields as SysVFAnlT, VFAnlT_SmR its unpaid rest per card)
// while its form is open, else null.
VELTA_PROCEDURE(Savrel, f_GetCurUrAnlDataset_, TableDescr*());
// Brings the posting parameters and postings of the commitment up to date.
VELTA_PROCEDURE(Savrel, f_SaveRubPrwExt_, void(int32_t record));
// As f_FinUob_EditDoc_; newDay gives the copy a new register day.
VELTA_PROCEDURE(Savrel, f_FinUob_CopyDoc_,
                int32_t(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey, uint8_t newDay));

}  // namespace velta::decl::savrel

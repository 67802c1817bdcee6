// Procedures of the host's ledger-posting module PELDOR.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/posting.h"
#include "velta/abi/proc.h"

namespace velta::decl::peldor {

// The book field "lPlsBook" (type 0x59) holds the two 32-bit book values, the first in the low half.
VELTA_PROCEDURE(PELDOR, f_StartEntTrans_, uint32_t(MeroFD* book));
VELTA_PROCEDURE(PELDOR, f_CommitEntTrans_, uint8_t(uint32_t handle));
VELTA_PROCEDURE(PELDOR, f_RollbackEntTrans_, uint8_t(uint32_t handle));
VELTA_PROCEDURE(PELDOR, f_ReleaseEntTrans_, int(uint32_t handle));
// A document's postings join (load) or leave (unload) the transaction; they take effect at commit.
VELTA_PROCEDURE(PELDOR, f_Entry_LoadDocTail_, int(uint32_t handle, CEntDocTail tail));
VELTA_PROCEDURE(PELDOR, f_Entry_UnloadDocTail_, int(uint32_t handle, CEntDocTail tail));
VELTA_PROCEDURE(PELDOR, f_Entry_ShowTransHint_, int(uint32_t handle));
// 1 when the document's postings are in the ledger, else 0.
VELTA_PROCEDURE(PELDOR, f_Entry_DocState_, int(uint16_t kind, uint32_t record));
// The posting state of a document as document editors ask it: non-zero when it has postings.
VELTA_PROCEDURE(PELDOR, f_Entry_GetDocStt_, int(int16_t docCode, int32_t record, int reserved));

}  // namespace velta::decl::peldor

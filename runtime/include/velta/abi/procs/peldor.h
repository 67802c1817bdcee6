// Procedures of the host's ledger-posting module PELDOR.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/posting.h"
#include "velta/abi/proc.h"
#include "velta/abi/undo.h"

namespace velta::decl::peldor {

// The book field "lPlsBook" (type 0x59) holds the two 32-bit book values, the first in the low half.
VELTA_PROCEDURE(PELDOR, f_StartEntTrans_, uint32_t(MeroFD* book));
VELTA_PROCEDURE(PELDOR, f_CommitEntTrans_, uint8_t(uint32_t handle));
VELTA_PROCEDURE(PELDOR, f_RollbackEntTrans_, uint8_t(uint32_t handle));
VELTA_PROCEDURE(PELDOR, f_ReleaseEntTrans_, int(uint32_t handle));
// A document's postings join (load) or leave (unload) the transaction; they take effect at commit.
// The undo list (or null) holds the document's undo records, valid during the call only.
VELTA_PROCEDURE(PELDOR, f_Entry_LoadDocTail_, int(uint32_t handle, CEntDocTail tail, UndoList* undo));
VELTA_PROCEDURE(PELDOR, f_Entry_UnloadDocTail_, int(uint32_t handle, CEntDocTail tail, UndoList* undo));
VELTA_PROCEDURE(PELDOR, f_Entry_ShowTransHint_, int(uint32_t handle));
// 1 when the document's postings are in the ledger, else 0.
VELTA_PROCEDURE(PELDOR, f_Entry_DocState_, int(uint16_t kind, uint32_t record));
// The posting state of a document as document editors ask it: 0 no postings, 2 posted in full.
VELTA_PROCEDURE(PELDOR, f_Entry_GetDocStt_, int(int16_t docCode, int32_t record, int reserved));

// The postings editor's document: its postings are loaded for the editor (f_Entry_Load_) or the
// prepared ones dropped (f_Entry_ClearPrwFull_, f_Entry_DelAllTO_); f_Entry_ChangeDoc_(1) opens a
// change of the document's postings and (0) closes it.
VELTA_PROCEDURE(PELDOR, f_Entry_Load_, int(int16_t docCode, int32_t record, int reserved1, int reserved2));
VELTA_PROCEDURE(PELDOR, f_Entry_ClearPrwFull_, int(int a, int16_t docCode, int b, int c, int d, int e));
VELTA_PROCEDURE(PELDOR, f_Entry_DelAllTO_, int());
VELTA_PROCEDURE(PELDOR, f_Entry_ChangeDoc_, int(int open));

// The posting parameters of a document.
VELTA_PROCEDURE(PELDOR, f_Entry_SaveParm_, int(const PostingParams* params));

// The typical-operation editor of a document, 14 arguments; answers 0 nothing changed, 1 changed,
// 2 changed with the postings rewritten. The editor may change the typical operation.
VELTA_PROCEDURE(PELDOR, f_Entry_EditOpr_,
                int(uint32_t flags, int16_t docCode, char* regNum, uint16_t date, uint8_t nationalCurrency,
                    uint8_t currencyByte, int a7, MeroFD* sum, int a9, int a10, int32_t* operation, int a12,
                    int32_t record, int a14));

}  // namespace velta::decl::peldor

// Procedures of the host's ledger-posting module PELDOR: the one contract every posting module
// works by. A document is its 16-bit kind and record; documents posted row by row add the row's
// record (0 for a whole document). An operation is a typical operation's record.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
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
VELTA_PROCEDURE(PELDOR, f_Entry_GetDocStt_, int(int16_t docCode, int32_t record, int32_t row));
// The same state asked for one operation kind (the third argument is 30): 1 or 2 posted.
VELTA_PROCEDURE(PELDOR, f_Entry_GetDocSttEx_,
                int(int16_t docCode, int32_t record, int a3, int operationKind, int32_t row));

// Generation, per document in this order: ClearPrwFull drops the document's generated postings
// (flag: bit value 2 of the operation's options), Link, Trans (0 refuses the operation: generate
// nothing), GenPrw from the operation's templates, which read the named fields filled before,
// EndUse, Collapse merges the postings of a document kind.
VELTA_PROCEDURE(PELDOR, f_Entry_Link_, int(int mode));
VELTA_PROCEDURE(PELDOR, f_Entry_Trans_, int(int32_t operation, int reserved));
VELTA_PROCEDURE(PELDOR, f_Entry_GenPrw_,
                int(int32_t operation, MeroFD* sum, uint8_t currency, uint16_t date, MeroFD* rate, int quotationKind,
                    int16_t docCode, int mode, int32_t row, int a10, int a11));
VELTA_PROCEDURE(PELDOR, f_Entry_EndUse_, int(int32_t operation));
VELTA_PROCEDURE(PELDOR, f_Entry_Collapse_, int(int16_t docCode, int reserved));
// A document's postings loaded for regeneration under an operation.
VELTA_PROCEDURE(PELDOR, f_Entry_LoadMode_,
                int(int16_t docCode, int32_t record, int32_t operation, int a4, int a5, int a6));

// The postings editor's document: its postings are loaded for the editor (f_Entry_Load_) or the
// prepared ones dropped (f_Entry_ClearPrwFull_, f_Entry_DelAllTO_); f_Entry_ChangeDoc_(1) opens a
// change of the document's postings and (0) closes it.
VELTA_PROCEDURE(PELDOR, f_Entry_Load_, int(int16_t docCode, int32_t record, int reserved, int32_t row));
// Document kind 0 drops the generated postings of every document.
VELTA_PROCEDURE(PELDOR, f_Entry_ClearPrwFull_,
                int(int32_t operation, int16_t docCode, int a3, int a4, int flag, int32_t row));
VELTA_PROCEDURE(PELDOR, f_Entry_DelAllTO_, int());
VELTA_PROCEDURE(PELDOR, f_Entry_ChangeDoc_, int(int open));

// The posting parameters of a document.
VELTA_PROCEDURE(PELDOR, f_Entry_SaveParm_, int(const PostingParams* params));

// The typical-operation editor of a document; answers 0 nothing kept, 1 kept, 2 kept with the
// postings rewritten. The editor may change the typical operation and call the generator (or null).
VELTA_PROCEDURE(PELDOR, f_Entry_EditOpr_,
                int(uint32_t flags, int16_t docCode, char* regNum, uint16_t date, uint8_t nationalCurrency,
                    uint8_t quotationKind, MeroFD* rate, MeroFD* sum, const char* note, int operationKind,
                    int32_t* operation, PostingGenerator generator, int32_t record, int32_t row));

// The document exchange: an exchange opens on a header (its table, the addresses of its record,
// kind, date and user, the header block or null, and the address of the row record; the record,
// kind and row are read at each store or recall, so they stay valid until the exchange ends) and
// ends with every argument zero. LoadDoc stores the document's postings in the ledger, UnloadDoc
// recalls them (0 stops a recall); Delete drops a document's postings outside an exchange.
VELTA_PROCEDURE(PELDOR, f_Entry_InitTermExchange_,
                int(const TableDescr* headerTable, int32_t* record, int16_t* docCode, const char* number,
                    uint16_t* date, uint32_t* user, int a7, const ExchangeBlock* block, int a9, int a10, int32_t* row));
VELTA_PROCEDURE(PELDOR, f_Entry_LoadDoc_, int());
VELTA_PROCEDURE(PELDOR, f_Entry_UnloadDoc_, int());
VELTA_PROCEDURE(PELDOR, f_Entry_Delete_, int(int16_t docCode, int32_t record, int32_t row));

// The postings pane of a register window: the posting-state description of the grid's table
// (a file, the table, its kind column or expression and record column), the pane's event
// procedure (non-zero consumed) and its restore from the window's saved setting.
VELTA_PROCEDURE(PELDOR, f_EntryBuildXMLSrdStt_,
                int(const char* file, const char* table, const char* kindColumn, const char* recordColumn,
                    int reserved));
VELTA_PROCEDURE(PELDOR, f_Entry_ProcPnl_,
                int(MeroBFrame* frame, int event, intptr_t argument, MeroFD* kind, MeroFD* record, uint32_t pane,
                    int reserved));
VELTA_PROCEDURE(PELDOR, f_Entry_RstPrwEx_,
                int(int mode, uint16_t* firstDate, uint16_t* lastDate, uint32_t* setting, int a5, int a6,
                    MeroBFrame* frame, uint32_t pageControl, uint32_t firstPage, uint32_t secondPage, int a11, int a12,
                    int a13, int a14));

}  // namespace velta::decl::peldor

// The procedures of the test module TestSavrelRoutines: Savrel's shared commitment routines
// callable by name, on the module's own tables and working fields, which the tests reach through
// f_State_.
#pragma once

#include <cstdint>

#include "commitment_editor.h"
#include "commitment_header.h"
#include "commitment_save.h"
#include "document_run.h"
#include "kekv_lines.h"
#include "legal_commitments/dictionaries.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::test {

// The module's record buffers and tables.
struct SavrelState {
    obligations::RubRecRecord* rubRec;
    obligations::RubDRecord* rubD;
    obligations::CommitmentKekvRecord* line;
    obligations::CommitmentHeader* header;
    TableDescr* rubRecTable;
    TableDescr* rubDTable;
    TableDescr* lines;      // tmKEKV
    TableDescr* analytics;  // tRubAnl
    obligations::RubAnlRecord* cardSums;
    obligations::AnalyticsTreeRecord* node;
    TableDescr* tree;  // SysVFAnlT
    obligations::FinAnlRecord* cardLine;
    TableDescr* cardLines;  // TFinAnl
};

}  // namespace velta::test

namespace velta::decl::test_savrel_routines {

VELTA_PROCEDURE(TestSavrelRoutines, f_State_, test::SavrelState*());
VELTA_PROCEDURE(TestSavrelRoutines, f_QueryByKey_, int(TableDescr* table, uint8_t index));
VELTA_PROCEDURE(TestSavrelRoutines, f_FindModuleBase_, TableDescr*(const char* module, const char* base));
VELTA_PROCEDURE(TestSavrelRoutines, f_Exchange_, void(int32_t mode, int32_t direction));
VELTA_PROCEDURE(TestSavrelRoutines, f_WriteRecord_, int(uint8_t isNew, uint32_t flags));
VELTA_PROCEDURE(TestSavrelRoutines, f_Delete_, int(int32_t record, uint8_t silent));
// SaveUobDocument with the editor's state that f_Editor_ reaches.
VELTA_PROCEDURE(TestSavrelRoutines, f_Save_, int());
VELTA_PROCEDURE(TestSavrelRoutines, f_Editor_, velta::savrel::CommitmentEditor*());
VELTA_PROCEDURE(TestSavrelRoutines, f_SaveContext_, velta::savrel::SaveContext*());
// The group sums of tmKEKV's lines (FillScrkSums), as the editor computes them with its row filter on.
VELTA_PROCEDURE(TestSavrelRoutines, f_GroupLines_, void());
// UobValidityPeriod on the working fields, with the register day and settings of f_Run_ and f_Cargo_.
VELTA_PROCEDURE(TestSavrelRoutines, f_ValidityPeriod_, void());
// UobCloseOpen on RubRec with the current commitment and the marked ones (mark list 1704).
VELTA_PROCEDURE(TestSavrelRoutines, f_CloseOpen_,
                void(int32_t current, const int32_t* marked, int count, uint8_t close));
// A CRubRecUndo of state for a list record whose RUBREC_MB is 9, the record deleted first when
// gone; undo (redo 0) or redo. The record's mark lands in mark (0xFF when gone); the undo's answer.
VELTA_PROCEDURE(TestSavrelRoutines, f_UndoMark_, int(uint8_t state, uint8_t redo, uint8_t gone, uint8_t* mark));

// The postings of the current commitment: EditUobPostings, SaveUobPrwParams, f_SaveRubPrwExt_ and
// the byte UobPrwEditing.
VELTA_PROCEDURE(TestSavrelRoutines, f_EditPostings_, void(uint8_t fromSave));
VELTA_PROCEDURE(TestSavrelRoutines, f_SavePostings_, void());
VELTA_PROCEDURE(TestSavrelRoutines, f_SaveRubPrwExt_, void(int32_t record));
VELTA_PROCEDURE(TestSavrelRoutines, f_PrwEditing_, uint8_t*());

// The editor run's state and the settings it loaded.
VELTA_PROCEDURE(TestSavrelRoutines, f_Run_, velta::savrel::DocumentRun*());
VELTA_PROCEDURE(TestSavrelRoutines, f_Cargo_, obligations::ObligationCargo*());
VELTA_PROCEDURE(TestSavrelRoutines, f_Callback_, int(int phase, uint32_t record));
VELTA_PROCEDURE(TestSavrelRoutines, f_Check_, int(uint32_t control, uint8_t verbose));
// The card tree of a run opened (1) or closed (0); LoadUobFinAnlSums, RecalcUobAnlSums and the
// working values they set; f_GetCurUrAnlDataset_.
VELTA_PROCEDURE(TestSavrelRoutines, f_CardTree_, void(uint8_t open));
VELTA_PROCEDURE(TestSavrelRoutines, f_LoadCardSums_, void());
VELTA_PROCEDURE(TestSavrelRoutines, f_RecalcCardSums_, void());
VELTA_PROCEDURE(TestSavrelRoutines, f_Working_, velta::savrel::WorkingValues*());
VELTA_PROCEDURE(TestSavrelRoutines, f_CardDataSet_, TableDescr*());
// The KEKV line dialog's fields, the numbers of new lines and the check of a line in tmKEKV's buffer.
VELTA_PROCEDURE(TestSavrelRoutines, f_KekvFields_, velta::savrel::KekvLineFields*());
VELTA_PROCEDURE(TestSavrelRoutines, f_NextKekvNumber_, int16_t());
VELTA_PROCEDURE(TestSavrelRoutines, f_DayKekvNumber_, int16_t());
VELTA_PROCEDURE(TestSavrelRoutines, f_ValidateKekvLine_, int());
VELTA_PROCEDURE(TestSavrelRoutines, f_RecalcDocSum_, void());
// The financial-obligations list: the text chosen for a server, the row of an obligation (null when
// the list lacks it), the totals, the closed flag's sync and the page's handler.
VELTA_PROCEDURE(TestSavrelRoutines, f_FinListText_, const char*(int serverType, int majorVersion));
VELTA_PROCEDURE(TestSavrelRoutines, f_FinRow_, const velta::savrel::ObligationRow*(int32_t obligation));
VELTA_PROCEDURE(TestSavrelRoutines, f_FinTotals_, velta::savrel::ObligationSums*());
VELTA_PROCEDURE(TestSavrelRoutines, f_SyncClosed_, int());
VELTA_PROCEDURE(TestSavrelRoutines, f_FinPage_, int32_t(int event, intptr_t argument));
// The editor's three procedures, run by this module with the register day the test makes current.
VELTA_PROCEDURE(TestSavrelRoutines, f_InsDoc_, int32_t(void* state, void* grid, MeroFD* key, MeroFD* secondKey));
VELTA_PROCEDURE(TestSavrelRoutines, f_EditDoc_,
                int32_t(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey));
VELTA_PROCEDURE(TestSavrelRoutines, f_CopyDoc_,
                int32_t(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey, uint8_t newDay));
// The commitment's script card (FillUobDocCard) and a run of its script (RunUobPreTrScript).
VELTA_PROCEDURE(TestSavrelRoutines, f_FillCard_, int());
VELTA_PROCEDURE(TestSavrelRoutines, f_RunScript_, void(uint8_t* refuse, uint8_t option, int32_t stage));
// The currency-rate dialog asked once: its end code.
VELTA_PROCEDURE(TestSavrelRoutines, f_RateDialog_, int(uint8_t currency, uint8_t companion, MeroFD* rate, MeroFD* sum));
// The commitment form's handler with the module's state, whether or not the form runs.
VELTA_PROCEDURE(TestSavrelRoutines, f_FormEvent_, int(int event, intptr_t argument));

}  // namespace velta::decl::test_savrel_routines

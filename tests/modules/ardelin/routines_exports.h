// The procedures of the test module TestArdelinRoutines: the register's rights and site handling
// callable by name, on the module's own state.
#pragma once

#include <cstdint>

#include "commitment_rows.h"
#include "obligation_cargo.h"
#include "register_fields.h"
#include "velta/proc.h"

namespace velta::decl::test_ardelin_routines {

// The three access flags as bits: 1 insert, 2 edit, 4 delete.
VELTA_PROCEDURE(TestArdelinRoutines, f_LoadAccess_, int32_t(int16_t orgUnit));
// Every flag set, the task state on the accounting object, then the event offered to the common
// handler with the flag byte; the access flags after it as above.
VELTA_PROCEDURE(TestArdelinRoutines, f_CommonEvent_, int32_t(int32_t event, uint8_t flag, int16_t orgUnit));
// The register's delete of a commitment (checks, script, lines); 1 deleted.
VELTA_PROCEDURE(TestArdelinRoutines, f_Delete_, int(int32_t record, uint8_t withoutQuestion));
// The row style of a commitment row under the payment control.
VELTA_PROCEDURE(TestArdelinRoutines, f_RowStyle_,
                int(const velta::ardelin::CommitmentRowState* row, uint8_t paymentControl));
// The commitment's KEKV lines loaded into tmKEKV and written as the grids' breakdown text.
VELTA_PROCEDURE(TestArdelinRoutines, f_KekvText_, void(int32_t commitment, char* text, int size));
// The register's move of a commitment, with the note-date setting and its days.
VELTA_PROCEDURE(TestArdelinRoutines, f_Move_,
                int(int32_t commitment, int16_t orgUnit, uint16_t date, int32_t number, uint8_t lookUp,
                    uint8_t noteDate, int8_t noteDays));
// A registers-page command on register day `current` (0: none current) of the accounting object
// and working year, with the rights as bits (1 insert, 2 edit, 4 delete) and sRubCrossNum.
VELTA_PROCEDURE(TestArdelinRoutines, f_RegisterDay_,
                int(int32_t event, int16_t orgUnit, uint16_t year, int32_t current, int32_t rights, uint8_t cross));
// The number a new register of the accounting object and year gets, with sRubCrossNum.
VELTA_PROCEDURE(TestArdelinRoutines, f_NextRegisterNumber_, int32_t(int16_t orgUnit, int16_t year, uint8_t cross));
// Command 995 over RubRec as the form's rows: the marked commitments, the current one last.
VELTA_PROCEDURE(TestArdelinRoutines, f_MoveCommand_,
                void(int16_t orgUnit, int32_t current, const int32_t* marked, int count));
// Command 1106 with the commitments marked by number in set 1704 (TFinAnl opened for it); 1 when
// the group was written.
VELTA_PROCEDURE(TestArdelinRoutines, f_Group_, int(int32_t head, const int32_t* marked, int count));
// The settings row holding the journal and payment control, then the control-settings dialog;
// the settings as the row holds them afterwards.
VELTA_PROCEDURE(TestArdelinRoutines, f_ControlSettings_,
                void(int32_t journal, uint8_t control, velta::obligations::ObligationCargo* stored));
// The window's repairs: 1 the counterparty requisites, 2 the open note dates.
VELTA_PROCEDURE(TestArdelinRoutines, f_Repair_, void(int which));
// The financial-commitments page's handler on the event and argument, the task state on the
// accounting object; its answer.
VELTA_PROCEDURE(TestArdelinRoutines, f_ObligationsPageEvent_, int(int32_t event, intptr_t argument, int16_t orgUnit));
// The register's working values.
VELTA_PROCEDURE(TestArdelinRoutines, f_Register_, velta::ardelin::RegisterValues*());

}  // namespace velta::decl::test_ardelin_routines

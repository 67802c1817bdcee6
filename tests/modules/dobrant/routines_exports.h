// The procedures of the test module TestDobrantRoutines: Dobrant's routines callable by name, on
// the module's own state.
#pragma once

#include <cstdint>

#include "command_states.h"
#include "flow_postings.h"
#include "flow_tables.h"
#include "paid_documents.h"
#include "task_state.h"
#include "velta/proc.h"
#include "work_bases.h"

namespace velta::decl::test_dobrant_routines {

// Ends one use of the analytics context, which this module never started.
VELTA_PROCEDURE(TestDobrantRoutines, f_TermXAnl_, int32_t());
// The task state's dates checked against the server date.
VELTA_PROCEDURE(TestDobrantRoutines, f_CheckWorkingDates_,
                int32_t(velta::dobrant::FlowTaskState* state, uint16_t serverDate));

// The register's command states for what the window knows.
VELTA_PROCEDURE(TestDobrantRoutines, f_CommandStates_,
                int32_t(const velta::dobrant::CommandInputs* inputs, velta::dobrant::CommandStates* states));
// Whether a flow of that type, template and side is closed.
VELTA_PROCEDURE(TestDobrantRoutines, f_FlowClosed_, int32_t(uint8_t type, uint8_t templateCode, uint8_t side));

// The paid documents of the flow loaded with the working bases open; rows: how many A_FlwAcc holds.
VELTA_PROCEDURE(TestDobrantRoutines, f_LoadFlowAccounts_, int32_t(const velta::dobrant::PaidFlow* flow, int32_t* rows));

// The card of the flow built for the kind of accounting object, the script run at the event and the
// card released; the flow comes back as the script left it. 1 accepted, 0 refused.
VELTA_PROCEDURE(TestDobrantRoutines, f_RunFlowCard_,
                int32_t(velta::dobrant::FlowRecord* flow, uint8_t objectKind, int32_t event));

// The typical-operation code of (object kind, operation) and the operation kind of the flags.
VELTA_PROCEDURE(TestDobrantRoutines, f_FlowOperationCode_, int32_t(uint8_t objectKind, uint8_t operation));
VELTA_PROCEDURE(TestDobrantRoutines, f_FlowOperationKind_,
                int32_t(uint8_t kindFlags, uint8_t side, uint8_t objectKind));
// The generator a flow is posted with, as its FlowGenerator value.
VELTA_PROCEDURE(TestDobrantRoutines, f_ChooseFlowGenerator_, int32_t(const velta::dobrant::GeneratorInputs* inputs));
// The flow's template fields filled from the record as given and its postings generated under the
// operation (the dictionaries are linked when the module starts).
VELTA_PROCEDURE(TestDobrantRoutines, f_GenFlowPostings_,
                int32_t(const velta::dobrant::FlowRecord* flow, int32_t operation));

// With the working bases open and the flow's paid documents in A_FlwAcc: the flow's postings
// generated under the operation.
VELTA_PROCEDURE(TestDobrantRoutines, f_GenFlowPostingsPaying_,
                int32_t(const velta::dobrant::FlowRecord* flow, const velta::dobrant::FlowAccount* paid, int32_t count,
                        int32_t operation));

// With the working bases open, as the register window holds them: the flow's postings generated
// under the operation.
VELTA_PROCEDURE(TestDobrantRoutines, f_GenAdvanceReport_,
                int32_t(const velta::dobrant::FlowRecord* flow, int32_t operation));
// The generator PELDOR's editor gets for the flow, run under the operation; its FlowGenerator value.
VELTA_PROCEDURE(TestDobrantRoutines, f_RunEditorGenerator_,
                int32_t(const velta::dobrant::FlowRecord* flow, int32_t operation));

// PELDOR's editor over the stored flow of that record, with the working bases open; 1 when kept.
VELTA_PROCEDURE(TestDobrantRoutines, f_EditFlowPostings_, int32_t(int32_t record));

}  // namespace velta::decl::test_dobrant_routines

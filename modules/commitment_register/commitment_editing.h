// What the commitments page and the form of one register do alike with a grid's row: open it in
// the legal-commitment editor (edit, copy, insert), post what the editor changed, draw its style.
#pragma once

#include <cstdint>

#include "commitment_grid.h"

namespace velta::ardelin {

// The editor's answer when it changed the commitment's postings.
constexpr int kEditorChangedPostings = 2;

// The current row's commitment in the editor (its register day found first); the editor's answer,
// -1 when the row or its register day is missing.
int EditCurrentCommitment(CommitmentGrid& grid);
// A copy of the current row's commitment; `newDay` puts the copy into a new register day.
int CopyCurrentCommitment(CommitmentGrid& grid, uint8_t newDay);
// A new commitment in the register day of the grid's filter.
int InsertCommitment(CommitmentGrid& grid);
// After the editor changed the postings (2), the grid's current commitment is posted unless the
// ledger already shows it posted in full.
void PostAfterEditor(int result, CommitmentGrid& grid, uint32_t markSet);
// The document links of the current row's commitment (WESKAN).
void ShowDocumentLinks(const CommitmentGrid& grid);
// Report 1364's cargo: the accounting object at 68, the task state's flag byte at 70, the register
// day's date at 71.
void PutDayReportCargo(uint8_t* cargo, uint16_t registerDate);
// Report 1330's selection (Keltrin) offered from the dates and number given; what the user chose goes
// into the cargo with the accounting object's name. False when the selection was cancelled.
bool AskRegisterSelection(uint8_t* cargo, uint16_t first, uint16_t last, int32_t number);
// The style of the row being drawn in the grid control (60480), with 64 added for a posted one.
void DrawCommitmentRow(uint32_t gridControl);

}  // namespace velta::ardelin

// The legal-commitments page of the register window, whose handler also drives the selection form
// of f_RubRecSel_.
#pragma once

#include "commitment_grid.h"

namespace velta::ardelin {

// The page's grid of the period's commitments.
CommitmentGrid& CommitmentsPageGrid();
// The selection form's grid has no mark set; the page's has 1704.
void SetCommitmentSelection(bool selecting);
// Reads the current row anew from the statement, as the editor left its commitment.
void RefreshRubRecRow();
// The fields a report of the register takes, the payment order's with `withPaymentOrder`.
void SetRegisterPrintFields(bool withPaymentOrder);

}  // namespace velta::ardelin

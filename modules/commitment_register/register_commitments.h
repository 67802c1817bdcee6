// The legal commitments of one register day in their own form "FIN\wRubRec": where commitments
// are added through the legal-commitment editor, edited, copied, deleted with their audit record,
// posted and unposted, moved to another register day and printed.
#pragma once

#include <cstdint>

namespace velta::ardelin {

// Runs the form over the current row of RubD2.
void RunRegisterCommitments();
int RegisterCommitmentsProc(int event, intptr_t argument);

}  // namespace velta::ardelin

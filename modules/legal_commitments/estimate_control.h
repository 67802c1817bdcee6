// The check of a legal commitment's KEKV lines against the organisation's estimate of the
// register day's year, and the row filter that hides the lines deleted in the editor.
#pragma once

#include "estimate_sums.h"
#include "velta/abi/fd.h"

namespace velta::savrel {

// Reads the taken sums as the caller's transaction sees them: run inside the write transaction
// that saves, so another station's commitment saved meanwhile is counted. tmKEKV without its row
// filter: the check skips the lines deleted in the editor itself.
obligations::EstimateVerdict CheckUobEstimate();
// The message of a refusal, shown once the transaction has ended so that no station waits on a
// box for the write lock.
void ShowUobEstimateRefusal(obligations::EstimateVerdict verdict);

// tmKEKV's event handler: navigation passes over the lines deleted in the editor; the table's state
// saves and restores are kept as without a handler.
int UobKekvFilter(TableDescr* table, int command, int flag);

}  // namespace velta::savrel

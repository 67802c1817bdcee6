// The check of a financial obligation's KEKV lines against the organisation's estimate.
#pragma once

#include "estimate_sums.h"

namespace velta::brasko {

using obligations::EstimateVerdict;

// Reads the taken sums as the caller's transaction sees them: run inside the write transaction
// that saves, so another station's obligation saved meanwhile is counted.
EstimateVerdict CheckRfoEstimate();
// The message of a refusal, shown once the transaction has ended so that no station waits on a
// box for the write lock.
void ShowEstimateRefusal(EstimateVerdict verdict);

}  // namespace velta::brasko

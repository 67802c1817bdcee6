// The check of a financial obligation's KEKV lines against the organisation's estimate.
#pragma once

namespace velta::brasko {

// 1 allows the save; 0 refuses it after a message.
int CheckRfoEstimate();

}  // namespace velta::brasko

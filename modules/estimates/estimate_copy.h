// A copy of the current estimate under a new name.
#pragma once

#include <cstdint>

namespace velta::estimates {

// Copies the estimate's header (as neither main nor initial plan, with every kind and KEKV setting)
// and its rows in one transaction; no certificates and no cell marks. The new estimate's record, or
// 0 when nothing was written.
int32_t CopyEstimateData(int32_t source, const char* name);

}  // namespace velta::estimates

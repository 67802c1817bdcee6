// The analytics lines (FinAnl; document 0: the open editor's TFinAnl) of a legal commitment
// (document code 35) or a financial obligation (311): the walk over their cards and a card's sum.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::keltrin {

int64_t UB_Anl_First_(int32_t commitment);
int64_t UB_Anl_Next_();
MeroFD* UB_Anl_GetSm_(int32_t commitment, int64_t card);
int64_t FB_Anl_First_(int32_t obligation);
int64_t FB_Anl_Next_();
MeroFD* FB_Anl_GetSm_(int32_t obligation, int64_t card);

}  // namespace velta::keltrin

// Payment groups: the sum of one link between an obligation and a bank document, and the two
// iterators over the links of a bank document and of an obligation.
#pragma once

#include "obligation_functions/exports.h"

namespace velta::keltrin {

MeroFD* f_Fb_Grp_GetSm_(int32_t obligation, int32_t bankDocument, int32_t article, int32_t card);
int32_t f_Fb_Grp_GetFin_(int32_t bankDocument, uint8_t first);
int32_t f_Fb_Grp_GetBnk_(int32_t obligation, uint8_t first);

}  // namespace velta::keltrin

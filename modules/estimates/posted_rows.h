// Whether an estimate or a change certificate has rows posted to the ledger: the organisation of
// such a row, as the lists and header forms ask it.
#pragma once

#include <cstdint>

namespace velta::estimates {

// KshOrg_Rcd of an organisation of a posted row of the document, 0 when there is none. In
// multi-site mode a station under central management whose top-level network code is not its own
// looks at every site for the organisations of its site and of the sites below it.
int32_t FindPostedEstimateOrg(int32_t estimate, int32_t topLevel);
int32_t FindPostedChangeOrg(int32_t certificate, int32_t topLevel);

}  // namespace velta::estimates

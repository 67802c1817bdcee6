// Whether the current estimate (or change certificate) has lines posted to the ledger at the site:
// an organisation of such a line, 0 when there is none. The estimate list owns the statement.
#pragma once

#include <cstdint>

namespace velta::estimates {

int32_t FindPostedEstimateOrg();
int32_t FindPostedChangeOrg();

}  // namespace velta::estimates

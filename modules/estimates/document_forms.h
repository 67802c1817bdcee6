// The document windows the estimate lists open: the detail windows over the working rows. Each runs its form modally
// and answers the form's end code (60417 confirmed).
#pragma once

#include <cstdint>

namespace velta::estimates {

// "KSH\wKshDet" over the working rows of the estimate, "KSH\wKshChngDet" over those of the
// certificate.
int RunEstimateDetail();
int RunChangeDetail();

}  // namespace velta::estimates

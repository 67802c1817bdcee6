// The change-detail window "KSH\wKshChngDet" over the station's working rows of the certificate in the
// change buffer: each change judged against the estimate and its financing, marked rows merged into
// the certificate's lines on saving.
#pragma once

#include <cstdint>

#include "document_forms.h"

namespace velta::estimates {

int KshChngDetProc(int event, intptr_t argument);

}  // namespace velta::estimates

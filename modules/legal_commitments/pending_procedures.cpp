#include "pending_procedures.h"

namespace velta::savrel {

void f_SaveRubPrwExt_(int32_t) {}

}  // namespace velta::savrel

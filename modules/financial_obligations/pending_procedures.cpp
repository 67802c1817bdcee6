/*
 * Defines f_CreateRubFinLnk_ with an empty body: both arguments are ignored.
 */
#include "pending_procedures.h"

namespace velta::brasko {

void f_CreateRubFinLnk_(int32_t, int32_t) {}

}  // namespace velta::brasko

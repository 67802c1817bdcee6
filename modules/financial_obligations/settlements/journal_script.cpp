#include "settlements/journal_script.h"

namespace velta::brasko {

int16_t FILL_OBR_ACCPLTCNT(uint16_t, uint16_t, const char*, int16_t) { return 0; }

}  // namespace velta::brasko

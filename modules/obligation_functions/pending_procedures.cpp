#include "pending_procedures.h"

namespace velta::keltrin {

uint8_t f_UB_AddKEKV_(int32_t, MeroFD*, uint8_t, MeroFD*, MeroFD*) { return 0; }
uint8_t f_FB_AddKEKV_(int32_t, MeroFD*, int32_t, MeroFD*, MeroFD*) { return 0; }
int f_RubKEKVGetInfo_(int32_t, k::KEKVLineInfo*) { return 0; }
int f_RubKEKVGetSize_(int32_t) { return 0; }
int f_RubKEKVDiction_(int32_t*, int32_t, int32_t, char*, char*, k::KekvComboFilter) { return 0; }
int b_RubKEKVProc_(int, uint32_t, uint32_t, k::KekvComboData*) { return 0; }

}  // namespace velta::keltrin

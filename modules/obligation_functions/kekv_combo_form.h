// The KEKV combo of an obligation's line: its message procedure, which takes a typed KEKV code of
// the legal commitment or asks for the selection form, and that form, "FIN\wRubKEKVCmb", over the
// commitment's lines with what is left of each.
#pragma once

#include <cstdint>

#include "obligation_functions/exports.h"

namespace velta::keltrin {

int f_RubKEKVDiction_(int32_t* line, int32_t commitment, int32_t obligation, char* code, char* name,
                      decl::keltrin::KekvComboFilter filter);
int b_RubKEKVProc_(int message, uint32_t codeControl, uint32_t nameControl, decl::keltrin::KEKVComboData* data);

}  // namespace velta::keltrin

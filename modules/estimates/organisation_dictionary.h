// The organisation dictionary "FIN\wKshDict", run modally to choose an organisation.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// 1 when the user chose an organisation: the record takes it, the name field (when given) its name.
int SelectKshOrg(MeroFD* codeField, MeroFD* nameField, int32_t* record);
// The dictionary form's handler.
int KshDictFormProc(int event, intptr_t argument);

}  // namespace velta::estimates

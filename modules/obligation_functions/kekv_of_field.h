// The KEKV a script names by a field: its code (a text) or its record id.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::keltrin {

struct NamedKekv {
    int32_t id = 0;
    char code[TextBytes(50)] = {};  // as given, or the dictionary's code of the id
};

// The record of a code, or the code of a record; false when the dictionary has none (the id and
// code are then as far as they were found).
bool ResolveKekv(const MeroFD& field, NamedKekv& kekv);

// The KEKV's code and name into the text fields; the display fields sRub_KEKVCd and sRub_KEKVNm
// without them.
void ShowKekv(int32_t kekv, MeroFD* code = nullptr, MeroFD* name = nullptr);

}  // namespace velta::keltrin

// The executor editor's OK: the typed code becomes the executor's record number, then the executor
// (the record buffer g_kshKvv) is written.
#pragma once

#include <cstdint>

namespace velta::network {

// Reads the typed code into KshKVV_Rcd. Refuses, after its message, a code that is not all digits
// (or does not fit the record number), a code 0, and a code another executor has: any existing code
// for a new executor, a changed one for an edited executor (`codeInForce` is its code on opening).
bool AcceptExecutorCode(const char* typed, bool isNew, int32_t codeInForce);
// Inserts or updates the executor; 1 when written.
int SaveExecutor(bool isNew);

}  // namespace velta::network

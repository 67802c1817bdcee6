// "_RUB_FUN": the procedures of the obligations function library as the script and report
// language calls them, one table that each module carrying the dictionary shares. Each entry
// calls the library's procedure by name through the module's own import record.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::obligations {

// A call from the script language: each argument cell holds a value, or the address of a field
// for type kScriptField; the answer likewise, or the address of a text for kScriptText.
using ScriptCall = uintptr_t (*)(const uintptr_t* arguments);

// The script language's type codes.
enum ScriptType : uint8_t {
    kScriptByte = 3,
    kScriptText = 4,
    kScriptDate = 7,
    kScriptWord = 9,
    kScriptDword = 10,
    kScriptField = 12,
};

// A callee's answer as the cell the script receives.
template <class T>
uintptr_t ScriptCell(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uintptr_t>(static_cast<std::make_unsigned_t<T>>(value));
}

struct ScriptProcedure {
    const char* name;       // as the script calls it
    const char* procedure;  // the library's procedure it calls
    ScriptCall call;
    uint8_t arguments[15];  // the script's argument types, ending with 0
    uint8_t result;
};

// The entries as the dictionary's procedure descriptors (kind 0x85), built once.
std::vector<FdHead*> RubFunEntries();
// One entry as a dictionary's procedure descriptor.
MeroFD ProcedureDescriptor(const ScriptProcedure& entry);

// "gI8Val": the 8-byte argument (an analytic card) taken from the script's field.
MeroFD* ScriptCardField();

}  // namespace velta::obligations

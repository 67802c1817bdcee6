// Interfaces that a host library hands out through an export of its own.
#pragma once

#include "velta/abi/com.h"
#include "velta/system_access.h"

namespace velta::rt {

// Finds the loaded library, calls its export with the address of the global and answers the
// export's result; E_FAIL when the library or the export is missing.
template <class I>
HRESULT LoadLibraryInterface(const char* image, const char* exportName, I** global) {
    const SystemApi* sys = Sys();
    void* library = sys ? sys->GetModuleHandle(image) : nullptr;
    using Export = HRESULT (*)(I**);
    auto get = library ? reinterpret_cast<Export>(sys->GetProcAddress(library, exportName)) : nullptr;
    return get != nullptr ? get(global) : E_FAIL;
}

}  // namespace velta::rt

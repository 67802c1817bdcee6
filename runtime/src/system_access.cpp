/*
 * Finds the host's system table by symbol on first use and keeps the answer, even null.
 */
#include "velta/system_access.h"

#include <dlfcn.h>

namespace velta::rt {

const SystemApi* Sys() {
    static const SystemApi* api = [] {
        auto entry = reinterpret_cast<VeltaSystemFn>(dlsym(RTLD_DEFAULT, kSystemSymbol));
        return entry ? entry() : nullptr;
    }();
    return api;
}

}  // namespace velta::rt

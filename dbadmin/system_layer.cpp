/*
 * Asks the running process for the host's entry point at each call, caching nothing.
 */
#include "system_layer.h"

#include <dlfcn.h>

namespace velta::penrook {

const SystemApi* SystemLayer() {
    auto entry = reinterpret_cast<VeltaSystemFn>(dlsym(RTLD_DEFAULT, kSystemSymbol));
    return entry != nullptr ? entry() : nullptr;
}

}  // namespace velta::penrook

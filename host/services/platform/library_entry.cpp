// The platform libraries (core, database, environment, exchange) that modules find in the platform
// directory: each hands out class factories of the platform objects that live in the host.
#include <dlfcn.h>

#include "velta/abi/platform.h"

namespace {

template <class Fn>
Fn HostEntry(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) velta::HRESULT DllGetClassObject(const velta::Guid& clsid,
                                                                                   const velta::Guid& iid, void** out) {
    auto entry = HostEntry<velta::DllGetClassObjectFn>("VeltaPlatformClassObject");
    return entry ? entry(clsid, iid, out) : velta::E_FAIL;
}

#ifdef VELTA_ENVIRONMENT_LIBRARY
extern "C" __attribute__((visibility("default"))) const char* GetMeroDirectory() {
    auto entry = HostEntry<velta::GetMeroDirectoryFn>("VeltaPlatformDirectory");
    return entry ? entry() : "";
}
#endif

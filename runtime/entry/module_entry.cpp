// The library entry points every module carries.
#include "velta/module.h"

// Unmangled names with default visibility let a host find these entry points by name.
#define VELTA_EXPORT extern "C" __attribute__((visibility("default")))

enum { kProcessDetach = 0, kProcessAttach = 1 };

VELTA_EXPORT int DllMain(void* instance, int reason, void*) {
    if (reason == kProcessAttach) return velta::rt::AttachModule(instance);
    // Detaching answers 0, as does any other reason, for which nothing is done.
    if (reason == kProcessDetach) velta::rt::DetachModule();
    return 0;
}

VELTA_EXPORT int StartVelta(velta::ModuleDescriptor** out) {
    *out = &velta::rt::g_moduleRecord;
    return 1;
}

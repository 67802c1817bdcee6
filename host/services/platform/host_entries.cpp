// What the platform libraries ask the host for.
#include "core/host.h"
#include "platform.h"

// The platform libraries find these functions with dlsym by their plain names, so they need C
// linkage and must stay visible; otherwise the lookup gives null and the library answers E_FAIL or
// an empty directory.
#define VELTA_HOST_EXPORT extern "C" __attribute__((visibility("default")))

VELTA_HOST_EXPORT velta::HRESULT VeltaPlatformClassObject(const velta::Guid& clsid, const velta::Guid& iid,
                                                          void** out) {
    velta::host::Host* host = velta::host::Host::Current();
    return host ? host->platform().GetClassObject(clsid, iid, out) : velta::E_FAIL;
}

VELTA_HOST_EXPORT const char* VeltaPlatformDirectory() {
    // Static so that the returned characters outlive the call. Every call assigns it again, so a
    // caller should copy the text rather than keep the pointer.
    static std::string directory;
    velta::host::Host* host = velta::host::Host::Current();
    directory = host ? host->config().platformDir.lexically_normal().string() : "";
    return directory.c_str();
}

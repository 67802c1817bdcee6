/*
 * Looks up an export in an image that is already loaded, giving null when a step fails.
 */
#include "velta/loaded_images.h"

#include "velta/system_access.h"

namespace velta::rt {

void* XLoadedExport(const char* image, const char* name) {
    const SystemApi* sys = Sys();
    void* loaded = sys != nullptr ? sys->GetModuleHandle(image) : nullptr;
    return loaded != nullptr ? sys->GetProcAddress(loaded, name) : nullptr;
}

}  // namespace velta::rt

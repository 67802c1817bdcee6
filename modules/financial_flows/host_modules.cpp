/*
 * Runs a callback while four required modules are loaded, and skips it if one fails to load.
 */
#include "host_modules.h"

#include <cstddef>
#include <iterator>

#include "velta/procs/maltorn.h"

namespace velta::dobrant {
namespace {

constexpr const char* kModules[] = {"BELTRO", "NUBRAL", "NORGAI", "NORGAF"};
constexpr size_t kCount = std::size(kModules);

// Asked of the kernel until it knows the module, then kept.
decl::maltorn::ModuleDescr* g_descriptors[kCount];

bool Load(size_t i) {
    if (g_descriptors[i] == nullptr) g_descriptors[i] = maltorn::s_MM_GetModuleDescr_(kModules[i]);
    return maltorn::s_MM_LoadModuleDescr_(g_descriptors[i]) != 0;
}

}  // namespace

void WithHostModules(void (*run)()) {
    // Counts successful loads, so the unloading loop releases exactly those, last first: if the
    // third fails, the second and then the first are unloaded.
    size_t loaded = 0;
    while (loaded < kCount && Load(loaded)) ++loaded;
    if (loaded == kCount) run();
    while (loaded > 0) maltorn::s_MM_UnloadModuleDescr_(g_descriptors[--loaded]);
}

}  // namespace velta::dobrant

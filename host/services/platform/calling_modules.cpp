/*
 * Maps a code address to a module through the library that dladdr finds around it, remembering
 * each address asked about.
 */
#include "calling_modules.h"

#include <dlfcn.h>

namespace velta::host {

namespace {

const void* LibraryBase(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

}  // namespace

void CallingModules::Note(const void* address, const std::string& module) {
    const void* base = LibraryBase(address);
    if (base == nullptr) return;
    // The remembered views point into the strings of byLibrary_, so they go before a string is
    // replaced or erased.
    byCaller_.clear();
    byLibrary_[base] = module;
}

void CallingModules::Forget(const std::string& module) {
    byCaller_.clear();
    std::erase_if(byLibrary_, [&](const auto& library) { return library.second == module; });
}

std::string_view CallingModules::Of(const void* address) const {
    if (const auto known = byCaller_.find(address); known != byCaller_.end()) return known->second;
    // Note stores no null base, so an address in no library finds nothing and answers empty.
    const auto library = byLibrary_.find(LibraryBase(address));
    const std::string_view module = library != byLibrary_.end() ? std::string_view(library->second) : "";
    byCaller_.emplace(address, module);
    return module;
}

}  // namespace velta::host

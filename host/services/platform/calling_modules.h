// Which module a call into the environment came from: the module whose library holds the caller's
// return address. A name that several modules carry then resolves to the caller's own field.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace velta::host {

class CallingModules {
public:
    // Notes that the library holding `address` (a return address of its registration) is `module`'s.
    void Note(const void* address, const std::string& module);
    // Forgets the module's library: it is about to go, and another may load at its address.
    void Forget(const std::string& module);
    // The module whose library holds `address`; empty for the host, a test program or an unknown
    // library.
    std::string_view Of(const void* address) const;

private:
    std::unordered_map<const void*, std::string> byLibrary_;  // library base -> module
    // Return address -> module: a module asks from a few call sites only, and finding a library
    // costs more than a look here. Cleared whenever a library is noted or forgotten.
    mutable std::unordered_map<const void*, std::string_view> byCaller_;
};

}  // namespace velta::host

// The modules the environment lists, in the order they became known: the product modules
// registered with it, and the host modules that own bases another module looks up by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velta/abi/platform.h"

namespace velta::host {

class ModuleList {
public:
    // A host module's base of that name, or null.
    using BaseLookup = std::function<TableDescr*(std::string_view name)>;

    ModuleList();
    ~ModuleList();
    ModuleList(const ModuleList&) = delete;
    ModuleList& operator=(const ModuleList&) = delete;

    void Add(IMeroModule* module);
    void Remove(IMeroModule* module);
    void AddHostModule(std::string code, BaseLookup lookup);
    // Module number `index`, or null past the last.
    IMeroModule* At(size_t index) const;

private:
    class HostModule;
    std::vector<IMeroModule*> modules_;
    std::vector<std::unique_ptr<HostModule>> hostModules_;
};

// Whether a base named `baseName` answers the lookup of `name`: the same name without regard to
// case, or, when `suffixed`, the name followed by "_" and a module's suffix.
bool BaseNameMatches(std::string_view baseName, std::string_view name, bool suffixed);

}  // namespace velta::host

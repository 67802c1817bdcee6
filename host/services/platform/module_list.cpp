/*
 * Keeps the environment's numbered list of modules, with registered modules and the host's own
 * side by side. Both kinds stand in one vector of plain pointers, but only the host's own are
 * owned here, by a second vector, and live as long as the list. To find a host module's base, a
 * caller asks the module for its link interface, which passes the name to the lookup function the
 * module was added with. A registered module has to be removed before it is destroyed, and the
 * modules behind it then move down by one number.
 */
#include "module_list.h"

#include <algorithm>

#include "core/com_object.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

// What a host module's link interface offers: its bases by name, and nothing of a loaded module.
class HostModuleLink final : public OwnedObject<IModuleLinkInterface> {
public:
    explicit HostModuleLink(const ModuleList::BaseLookup& lookup) : lookup_(lookup) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IModuleLinkInterface || iid == IID_IMeroUnknown) return Hand(this, out);
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
    }
    int LinkDictionary(uint32_t, int) override { return 1; }
    int Page(uint32_t, uint32_t*) override { return 1; }
    int Item(uint32_t, FdHead**) override { return 1; }
    int FindBase(const char* name, TableDescr** out) override {
        if (name == nullptr || out == nullptr) return 1;
        *out = lookup_(name);
        return *out != nullptr ? 0 : 1;
    }
    int FindBaseEx(const char*, TableDescr**) override { return 1; }

private:
    // Refers to the function inside the host module, so a link must not be used after the module
    // list is gone.
    const ModuleList::BaseLookup& lookup_;
};

}  // namespace

class ModuleList::HostModule final : public SharedObject<IMeroModule> {
public:
    HostModule(std::string code, BaseLookup lookup) : code_(std::move(code)), lookup_(std::move(lookup)) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IMeroModule || iid == IID_IMeroUnknown) return Hand(this, out);
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
    }
    const char* FileName() override { return ""; }
    const char* GetName() override { return code_.c_str(); }
    HRESULT LinkInterface(IModuleLinkInterface** out) override {
        if (out == nullptr) return E_POINTER;
        *out = new HostModuleLink(lookup_);
        return S_OK;
    }

private:
    std::string code_;
    BaseLookup lookup_;
};

// Constructor and destructor are defined here because HostModule is complete only in this file,
// and unique_ptr needs the complete type to delete it.
ModuleList::ModuleList() = default;
ModuleList::~ModuleList() = default;

void ModuleList::Add(IMeroModule* module) { modules_.push_back(module); }

void ModuleList::Remove(IMeroModule* module) { std::erase(modules_, module); }

void ModuleList::AddHostModule(std::string code, BaseLookup lookup) {
    hostModules_.push_back(std::make_unique<HostModule>(std::move(code), std::move(lookup)));
    modules_.push_back(hostModules_.back().get());
}

IMeroModule* ModuleList::At(size_t index) const { return index < modules_.size() ? modules_[index] : nullptr; }

bool BaseNameMatches(std::string_view baseName, std::string_view name, bool suffixed) {
    if (!suffixed) return ascii::SameName(baseName, name);
    // For the name "goods", "GOODS_A" matches: 7 characters are more than 6, and position 5 holds
    // the underscore. "GOODS_" has an empty suffix and "GOODSA" no underscore, so neither does.
    // The size test comes first and keeps the index within the name.
    return baseName.size() > name.size() + 1 && ascii::StartsWithName(baseName, name) && baseName[name.size()] == '_';
}

}  // namespace velta::host

/*
 * Answers interface requests for the platform's objects and undoes a module's registration.
 * Objects with a single interface share one helper, which hands out the object itself or refuses
 * with a null; the core object passes its wider set on to the platform. A module's object gives
 * out link objects that carry its code, and its destruction clears what the platform holds for it.
 */
#include "objects.h"

#include "core/host.h"
#include "platform.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

// The answer of an object that only hands out itself.
template <class I>
HRESULT Only(I* self, const Guid& own, const Guid& iid, void** out) {
    if (iid == own || iid == IID_IMeroUnknown) return Hand(self, out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

}  // namespace

HRESULT ConvObject::QueryInterface(const Guid& iid, void** out) { return Only(this, IID_IMeroConv, iid, out); }
HRESULT StackObject::QueryInterface(const Guid& iid, void** out) { return Only(this, IID_IMeroStack, iid, out); }
HRESULT FormatObject::QueryInterface(const Guid& iid, void** out) { return Only(this, IID_IMeroFormat, iid, out); }
HRESULT ModuleObject::QueryInterface(const Guid& iid, void** out) { return Only(this, IID_IMeroModule, iid, out); }
HRESULT ModuleLinkObject::QueryInterface(const Guid& iid, void** out) {
    return Only(this, IID_IModuleLinkInterface, iid, out);
}
HRESULT DataManagerObject::QueryInterface(const Guid& iid, void** out) {
    return Only(this, IID_IMeroDataManager, iid, out);
}

// The unknown interface is not in the list, so it falls through to the helper and yields this
// object itself.
HRESULT CoreObject::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroCore || iid == IID_IMeroConv || iid == IID_IMeroStack || iid == IID_IMeroMemory ||
        iid == IID_IMeroModeSwitch)
        return platform_.Hand(iid, out);
    return Only(this, IID_IMeroCore, iid, out);
}

int CoreObject::MessageBox(const char* text, const char* caption, uint32_t) {
    platform_.host().transcript().Box(caption != nullptr ? caption : "", text != nullptr ? text : "");
    return 1;
}

HRESULT ModuleObject::LinkInterface(IModuleLinkInterface** out) {
    if (out == nullptr) return E_POINTER;
    *out = new ModuleLinkObject(platform_, code_);
    return S_OK;
}

// The module list holds a plain pointer to this object, so it has to be taken out before the
// object is gone. Dictionaries and calling addresses are kept under the module's code, open tables
// under its library's file name. That name was copied at registration, so nothing has to be asked
// of the library here.
ModuleObject::~ModuleObject() {
    platform_.modules().Remove(this);
    platform_.dictionaries().Forget(code_);
    platform_.callingModules().Forget(code_);
    platform_.baseService().CloseTablesOf(fileName_);
}

}  // namespace velta::host

// The environment object.
#include "core/host.h"
#include "core/linker.h"
#include "objects.h"
#include "platform.h"
#include "system/system_layer.h"

namespace velta::host {

// The four interfaces listed are served by the platform, which decides which object answers; this
// object hands out nothing itself. Any other id gets E_NOINTERFACE and a null in out.
HRESULT EnvObject::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroEnv || iid == IID_IMeroFormat || iid == IID_IMeroBaseService || iid == IID_IMeroAliasService)
        return platform_.Hand(iid, out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT EnvObject::RegisterModule(void* instance, const char* code, PIC* dictionaries, IMeroModule** out) {
    if (code == nullptr || out == nullptr) return E_POINTER;
    // The name may be null; the module object then gets an empty file name.
    const char* fileName = platform_.host().system().GetModuleFileName(instance);
    platform_.dictionaries().Register(code, dictionaries);
    // The return address lies in the code that called this method, so it ties that library to its
    // code; FindFD and FindNextFD look up their own callers the same way. It has to be taken in
    // this method itself: in a helper it would point back into the host.
    platform_.callingModules().Note(__builtin_return_address(0), code);
    *out = new ModuleObject(platform_, code, fileName ? fileName : "");
    // The list keeps a plain pointer, which the module object's destructor takes out again.
    platform_.modules().Add(*out);
    platform_.host().transcript().Call(std::string("env.RegisterModule ") + code);
    return S_OK;
}

// Answers 0 when the variable was filled and 1 otherwise, not an HRESULT; for an unknown id the
// caller's value stays as it was.
int EnvObject::GetVariable(uint32_t id, Variant* value) {
    if (value == nullptr) return 1;
    Host& host = platform_.host();
    switch (id) {
        case kEnvLinkerTable:
            value->type = kVariantPointer;
            value->value.pointer = host.linker().Table();
            return 0;
        case kEnvStation:
            value->type = kVariantInteger;
            value->value.integer = host.config().station;
            return 0;
        case kEnvExchangeFile:
            *value = platform_.exchangeFile();
            return 0;
        default:
            return 1;
    }
}

HRESULT EnvObject::CreateDataManager(IMeroModule* module, int, IMeroDataManager** out) {
    if (module == nullptr || out == nullptr) return E_POINTER;
    *out = new DataManagerObject();
    return S_OK;
}

HRESULT EnvObject::LinkModule(IModuleLinkInterface* link, int attach) {
    if (link == nullptr) return E_POINTER;
    // The link has to be a ModuleLinkObject, as ModuleObject::LinkInterface makes them: the
    // module's code is read from it.
    const std::string& code = static_cast<ModuleLinkObject*>(link)->code();
    platform_.SetLinked(code, attach);
    platform_.host().transcript().Call("env.LinkModule " + code + " " + std::to_string(attach));
    return S_OK;
}

// A module asks from its own library: the name resolves to its own field first.
int EnvObject::FindFD(const char* name, FdHead** out) {
    if (out == nullptr) return 1;
    *out = platform_.dictionaries().FindFor(platform_.callingModules().Of(__builtin_return_address(0)), name);
    return *out != nullptr ? 0 : 1;
}

// To walk all entries of a name, pass the entry found last as after. The caller's module is worked
// out anew at each step, so the whole walk has to come from the same library to keep one order.
int EnvObject::FindNextFD(const char* name, const FdHead* after, FdHead** out) {
    if (out == nullptr) return 1;
    *out =
        platform_.dictionaries().FindNextFor(platform_.callingModules().Of(__builtin_return_address(0)), name, after);
    return *out != nullptr ? 0 : 1;
}

// A caller can count index up from 0 until the answer is 1, which comes with a null in out. A
// module that is found carries an added reference, which the caller has to release.
int EnvObject::GetModule(uint32_t index, IMeroModule** out) {
    if (out == nullptr) return 1;
    *out = platform_.modules().At(index);
    if (*out == nullptr) return 1;
    (*out)->AddRef();
    return 0;
}

// The exchange file is the one variable a module can write; GetVariable reads the same value back.
int EnvObject::SetVariable(uint32_t id, const Variant* value) {
    if (value == nullptr || id != kEnvExchangeFile) return 1;
    platform_.exchangeFile() = *value;
    return 0;
}

// The dictionary goes behind those linked before it, since Link is called without first. An
// unknown handle answers 1 and leaves no line in the transcript; mode is only written there.
int ModuleLinkObject::LinkDictionary(uint32_t dictionary, int mode) {
    const char* name = platform_.dictionaries().Link(dictionary);
    if (name == nullptr) return 1;
    platform_.host().transcript().Call("env.LinkDictionary " + code_ + " " + name + " " + std::to_string(mode));
    return 0;
}

}  // namespace velta::host

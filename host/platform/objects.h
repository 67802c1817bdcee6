// The platform's objects.
#pragma once

#include <string>

#include "com_object.h"
#include "velta/platform.h"

namespace velta::host {

// The objects below only hold references to it, so the declaration is enough here.
class Platform;

class ConvObject final : public SharedObject<IMeroConv> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
};

class StackObject final : public SharedObject<IMeroStack> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
};

// The root object: hands out conversion and the value stack.
class CoreObject final : public SharedObject<IMeroCore> {
public:
    // Keeps a reference, so the platform must outlive this object.
    explicit CoreObject(Platform& platform) : platform_(platform) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    // Held by value, like the stack below: both live exactly as long as the core object, and a
    // pointer to either must not be used after it.
    ConvObject conv;
    StackObject stack;

private:
    Platform& platform_;
};

class DbObject final : public SharedObject<IMeroDB> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    uint32_t ServerType() override { return 1; }
};

class FormatObject final : public SharedObject<IMeroFormat> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    // Returns the bytes left in the buffer without the terminating zero, at most width - 1, so a
    // result cut to fit isn't reported as such. A null buffer or a width of 0 gives 0 and writes
    // nothing.
    int Format(char* buffer, size_t width, const char* format, va_list args) override;
    // Measures first on a copy of the arguments, since a va_list can be walked only once, then
    // prints into a string of that size. Nothing is cut; if measuring fails it returns 0 and
    // leaves the string as it was.
    int FormatStd(std::string& out, const char* format, va_list args) override;
    // The width counts characters, not bytes: with width 2, "aéb" copies "aé", 3 bytes and the
    // zero. The destination therefore needs room for up to 4 * width + 1 bytes of UTF-8.
    char* CopyStr(char* destination, const char* source, size_t width) override;
    void ConvertText(char* text) override;
};

class BaseServiceObject final : public SharedObject<IMeroBaseService> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
};

class WindowObject final : public SharedObject<IMeroWindow> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
};

// The environment: module registration, variables, data managers, link counts.
class EnvObject final : public SharedObject<IMeroEnv> {
public:
    explicit EnvObject(Platform& platform) : platform_(platform) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    HRESULT RegisterModule(void* instance, const char* code, PIC* dictionaries, IMeroModule** out) override;
    int GetVariable(uint32_t id, Variant* value) override;
    HRESULT CreateDataManager(IMeroModule* module, int mode, IMeroDataManager** out) override;
    HRESULT LinkModule(IModuleLinkInterface* link, int attach) override;
    // Part of the environment object, so it must not be used once that is gone.
    BaseServiceObject baseService;

private:
    Platform& platform_;
};

// What the environment gives a registered module.
class ModuleObject final : public OwnedObject<IMeroModule> {
public:
    ModuleObject(std::string code, std::string fileName) : code_(std::move(code)), fileName_(std::move(fileName)) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    // This pointer and the one from GetName lead into the object's own strings, so they are valid
    // only while the module object lives.
    const char* FileName() override { return fileName_.c_str(); }
    const char* GetName() override { return code_.c_str(); }
    HRESULT LinkInterface(IModuleLinkInterface** out) override;

private:
    std::string code_;
    std::string fileName_;
};

class ModuleLinkObject final : public OwnedObject<IModuleLinkInterface> {
public:
    explicit ModuleLinkObject(std::string code) : code_(std::move(code)) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    // A reference to the object's own string; copy it if it has to outlive the link.
    const std::string& code() const { return code_; }

private:
    std::string code_;
};

class DataManagerObject final : public OwnedObject<IMeroDataManager> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
};

}  // namespace velta::host

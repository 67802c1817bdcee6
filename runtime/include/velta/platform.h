// The platform interfaces as modules see them. Operations are listed in their fixed order; later
// operations are appended, never inserted.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "velta/com.h"
#include "velta/fd.h"

namespace velta {

struct ModuleExports;
class IMeroModule;
class IMeroDataManager;

// A 16-byte variant; the value word is at offset 8.
struct Variant {
    uint16_t type = 0;
    uint16_t reserved[3] = {};
    union {
        void* pointer;
        int64_t integer;
    } value = {nullptr};
};
static_assert(sizeof(Variant) == 16);

enum VariantType : uint16_t { kVariantEmpty = 0, kVariantInteger = 3, kVariantPointer = 0x4000 };

// Environment variables that modules read.
enum EnvVariable : uint32_t { kEnvLinkerTable = 3, kEnvStation = 4 };

class IMeroConv : public IMeroUnknown {
protected:
    ~IMeroConv() = default;
};

class IMeroStack : public IMeroUnknown {
protected:
    ~IMeroStack() = default;
};

class IMeroCore : public IMeroUnknown {
protected:
    ~IMeroCore() = default;
};

class IMeroDB : public IMeroUnknown {
public:
    virtual uint32_t ServerType() = 0;

protected:
    ~IMeroDB() = default;
};

class IMeroFormat : public IMeroUnknown {
public:
    // snprintf-like: width is the buffer size including the terminator; answers the length written.
    virtual int Format(char* buffer, size_t width, const char* format, va_list args) = 0;
    virtual int FormatStd(std::string& out, const char* format, va_list args) = 0;
    // Copies a text into a field of `width` characters (plus terminator), never splitting a character.
    virtual char* CopyStr(char* destination, const char* source, size_t width) = 0;
    // Converts a text in place to the interface's character form.
    virtual void ConvertText(char* text) = 0;

protected:
    ~IMeroFormat() = default;
};

class IMeroBaseService : public IMeroUnknown {
protected:
    ~IMeroBaseService() = default;
};

class IMeroDataManager : public IMeroUnknown {
protected:
    ~IMeroDataManager() = default;
};

// What a module's link interface offers the environment and the run time.
class IModuleLinkInterface : public IMeroUnknown {
protected:
    ~IModuleLinkInterface() = default;
};

class IMeroModule : public IMeroUnknown {
public:
    virtual const char* FileName() = 0;
    virtual const char* GetName() = 0;
    virtual HRESULT LinkInterface(IModuleLinkInterface** out) = 0;

protected:
    ~IMeroModule() = default;
};

class IMeroEnv : public IMeroUnknown {
public:
    virtual HRESULT RegisterModule(void* instance, const char* code, PIC* dictionaries, IMeroModule** out) = 0;
    // Answers 0 and fills the variant, or 1 when the variable is unknown.
    virtual int GetVariable(uint32_t id, Variant* value) = 0;
    virtual HRESULT CreateDataManager(IMeroModule* module, int mode, IMeroDataManager** out) = 0;
    // attach 1 when the module's link count rises from 0, 0 when it falls back to 0.
    virtual HRESULT LinkModule(IModuleLinkInterface* link, int attach) = 0;

protected:
    ~IMeroEnv() = default;
};

class IMeroWindow : public IMeroUnknown {
protected:
    ~IMeroWindow() = default;
};

// Identifiers of the platform's classes and interfaces.
inline constexpr Guid CLSID_MeroCore = {0x5a1e0001, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x01}};
inline constexpr Guid CLSID_MeroDB = {0x5a1e0002, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x02}};
inline constexpr Guid CLSID_MeroEnv = {0x5a1e0003, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x03}};

inline constexpr Guid IID_IMeroCore = {0x5a1e1001, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x01}};
inline constexpr Guid IID_IMeroConv = {0x5a1e1002, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x02}};
inline constexpr Guid IID_IMeroStack = {0x5a1e1003, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x03}};
inline constexpr Guid IID_IMeroDB = {0x5a1e1004, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x04}};
inline constexpr Guid IID_IMeroEnv = {0x5a1e1005, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x05}};
inline constexpr Guid IID_IMeroFormat = {0x5a1e1006, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x06}};
inline constexpr Guid IID_IMeroBaseService = {0x5a1e1007, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x07}};
inline constexpr Guid IID_IMeroModule = {0x5a1e1008, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x08}};
inline constexpr Guid IID_IMeroDataManager = {0x5a1e1009, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x09}};
inline constexpr Guid IID_IModuleLinkInterface = {0x5a1e100a, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0a}};
inline constexpr Guid IID_IMeroWindow = {0x5a1e100b, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0b}};

// Names of the platform libraries in the platform directory, and of the host's own images.
inline constexpr const char* kCoreLibrary = "Mero50.so";
inline constexpr const char* kDbLibrary = "Mero50db.so";
inline constexpr const char* kEnvLibrary = "Mero50en.so";
inline constexpr const char* kHostExecutable = "xqwstart";

using GetMeroDirectoryFn = const char* (*)();
using InitWindowFn = IMeroWindow* (*)(int);

}  // namespace velta

// Records that modules and the host exchange in memory: native structs, field order as defined.
#pragma once

#include <cstdint>

namespace velta {

// The host's system information record (MALTORN s_GetDornInfo_).
struct SystemInfo {
    uint16_t taskCode = 0;
    uint32_t stateOwner = 0;
    uint32_t user = 0;
    uint32_t firm = 0;  // 0: none
    uint8_t editorByte = 0;
    uint8_t nationalCurrency = 0;
    uint8_t currencyByte = 0;
    uint8_t dictionaryLanguage = 1;  // 1 the fund-code dictionary's first language, else its second
    uint32_t flags = 0;
    char* sharedText = nullptr;  // 65,534 bytes, a 16-bit length first
    uint32_t serverType = 1;     // 2 Oracle, else Microsoft SQL Server
    uint8_t developer = 0;
    uint8_t language = 1;  // 2 Ukrainian, else Russian
    uint32_t multiSite = 0;
    uint32_t site = 0;
    uint32_t siteFlag = 0;  // non-zero: the site grants no rights in multi-site mode
    uint32_t station = 0;
    // The country rules the installation keeps: 1 adds the tax-payment details of a payment, 2 the
    // settlement balances of tax invoices. The earlier setting chooses the tax-payment details alike.
    uint8_t countryVersion = 0;
    uint8_t earlierCountryVersion = 0;
    // How DEZORAV finds a bank for an imported counterparty's account: by its code when either
    // byte is 2, else by a search block when bankSearch is not 0, else by its code.
    uint8_t bankSearch = 0;
    uint8_t bankCodeSearch = 0;
};

constexpr uint32_t kSystemFlagDebug = 0x40;
constexpr uint8_t kLanguageUkrainian = 2;
constexpr uint32_t kSharedTextSize = 65534;

// One exported procedure; the list ends with an entry whose name and procedure are both null.
struct ExportEntry {
    const char* name = nullptr;
    void* procedure = nullptr;
    uintptr_t signature = 0;  // what a caller that knows only the name may rely on (below)
};

// ExportEntry::signature: the parameter count in the low byte; kSignatureIntegers when the result
// is an integer and every parameter an integer or a pointer (so the host's scenario steps may call
// it with numbers, 0 for a pointer), then the result's width in bytes in bits 16-23,
// kSignatureSigned for a signed result and, from bit 24 on, one bit per pointer parameter.
constexpr uintptr_t kSignatureArity = 0xFF;
constexpr uintptr_t kSignatureIntegers = 0x100;
constexpr uintptr_t kSignatureSigned = 0x200;
constexpr int kSignatureResultShift = 16;
constexpr int kSignaturePointerShift = 24;

// What a module hands to the linker's register entry (or, in an arena module, to the kernel).
struct ModuleExports {
    uint16_t reserved = 0;
    const char* registrationName = nullptr;  // the module code, or the arena name
    const ExportEntry* list = nullptr;       // set by ModuleInit
};

using ModuleTermFn = void (*)();

// The module record that StartVelta hands out. termEntry is ModuleTerm itself (direct variant)
// or the address of a cell that holds it (cell variant).
struct ModuleDescriptor {
    const void* termEntry = nullptr;
    const char* code = nullptr;
    const char* title = nullptr;
    const char* author = nullptr;
    ModuleExports exports;
};

// A lazy import: resolved by the host's linker on first use; only `entry` is ever written.
struct ImportRecord {
    const char* module = nullptr;
    const char* procedure = nullptr;
    void* entry = nullptr;
    uint32_t reserved1 = 0;
    const char* const* owner = nullptr;  // the module-code field of the calling module's record
    uint32_t reserved2 = 0;
};

// The host's linker table, environment variable 3.
struct ModuleLinker {
    void* hostReserved[2] = {};
    int (*registerModule)(const ModuleExports* exports) = nullptr;
    int (*resolve)(ImportRecord* record) = nullptr;
    int (*unregisterModule)(const char* code) = nullptr;
    // Writes a failure that a caller only sees as 0 (an exception swallowed by a proxy) to the
    // host's call log.
    void (*noteSwallowed)(const ImportRecord* record, const char* what) = nullptr;
    uint32_t flags = 0;
};

constexpr uint32_t kLinkerFlagSqlProtocol = 0x40;

}  // namespace velta

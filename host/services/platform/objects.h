// The platform's objects.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/com_object.h"
#include "core/names.h"
#include "pic_tables.h"
#include "values/value_stack.h"
#include "velta/abi/platform.h"

namespace velta::host {

class Platform;

class ConvObject final : public SharedObject<IMeroConv> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    void Clear(uint32_t type, uint16_t length, void* storage) override;
};

// A module's value stack. The platform hands out a new one for every request of the interface, and
// a module asks once, at attach: so the object is the module's own without having to know which
// module it serves, and it goes when the module releases it at detach. A failed operation is
// written to the transcript as a note.
class StackObject final : public OwnedObject<IMeroStack> {
public:
    explicit StackObject(Platform& platform) : platform_(platform) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int Push(const void* storage, uint32_t type, uint8_t decimals, uint16_t length) override;
    int Pop(void* storage, uint32_t type, uint8_t decimals, uint16_t length) override;
    int PushLong(int32_t value, uint8_t decimals) override;
    int PushQword(int64_t value, uint8_t decimals) override;
    int PopFormatted(char* buffer, size_t width, uint8_t decimals, int option) override;
    int Add() override;
    int Sub() override;
    int Mul() override;
    int Div() override;
    int Neg() override;
    int Round(uint8_t decimals) override;
    int Dup() override;
    int Drop() override;
    void Clear() override { stack_.Clear(); }
    int Sign(int* out) override;
    int Compare(int* out) override;
    int Peek(size_t position, StackPeek* out) override;

private:
    int Answer(const char* operation, values::Status status);

    Platform& platform_;
    values::ValueStack stack_;
};

// The root object: hands out conversion and value stacks.
class CoreObject final : public SharedObject<IMeroCore> {
public:
    explicit CoreObject(Platform& platform) : platform_(platform) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    // The box goes to the transcript; it answers 1, the OK of a plain box.
    int MessageBox(const char* text, const char* caption, uint32_t flags) override;
    ConvObject conv;

private:
    Platform& platform_;
};

// Platform memory; it knows the blocks it handed out and has not taken back.
class MemoryObject final : public SharedObject<IMeroMemory> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    void* Alloc(size_t size) override;
    void Free(void* block) override;
    size_t LiveBlocks() const;

private:
    mutable std::mutex mutex_;
    std::set<void*> blocks_;
};

class ModeSwitchObject final : public SharedObject<IMeroModeSwitch> {
public:
    explicit ModeSwitchObject(Platform& platform) : platform_(platform) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int Switch(int on) override;

private:
    Platform& platform_;
    std::atomic<int> on_{0};
};

// Catalogue aliases over the host's file system: "ALIAS:rest" lies in the alias's directory, and
// every path's components are found without case.
class AliasServiceObject final : public SharedObject<IMeroAliasService> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int SetAlias(const char* alias, const char* directory) override;
    int FileExists(const char* path) override;
    int RealPath(char* out, size_t size, const char* path) override;
    int OpenTextFile(const char* path, int mode, IMeroTextFile** out) override;
    // The real path of a path under an alias, with "/" between its components.
    std::string Resolve(const char* path);

private:
    std::mutex mutex_;
    std::map<std::string, std::string, CaseLess> aliases_;
};

class FormatObject final : public SharedObject<IMeroFormat> {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int Format(char* buffer, size_t width, const char* format, va_list args) override;
    int FormatStd(char* buffer, size_t size, const char* format, va_list args) override;
    char* CopyStr(char* destination, const char* source, size_t width) override;
    void ConvertText(char* text) override;
    int SetText(MeroFD* field, const char* text) override;
    uint16_t DateMake(int day, int month, int year) override;
    void DateSplit(uint16_t date, int* day, int* month, int* year) override;
    uint16_t DateAdd(uint16_t date, int32_t days) override;
    uint16_t DateAddMonths(uint16_t date, int32_t months) override;
    uint16_t MonthStart(uint16_t date) override;
    uint16_t MonthEnd(uint16_t date) override;
    uint16_t YearEnd(uint16_t date) override;
    void SetBit(void* flags, uint32_t bit, int value) override;
    uint8_t TestBit(const void* flags, uint32_t bit) override;
    uint64_t Milliseconds() override;
    int Collate(const char* a, const char* b) override;
    uint16_t DateAddYears(uint16_t date, int32_t years) override;
    uint32_t LastError() override { return lastError_; }
    void SetLastError(uint32_t code) { lastError_ = code; }

    // Test hook: the clock reads this value from now on.
    void SetMilliseconds(uint64_t value) { fixedClock_ = value; }

private:
    std::optional<uint64_t> fixedClock_;
    std::atomic<uint32_t> lastError_{0};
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
    int FindFD(const char* name, FdHead** out) override;
    int FindNextFD(const char* name, const FdHead* after, FdHead** out) override;
    int GetModule(uint32_t index, IMeroModule** out) override;
    int SetVariable(uint32_t id, const Variant* value) override;

private:
    Platform& platform_;
};

// What the environment gives a registered module. The module releases it at detach, when its
// dictionaries are forgotten.
class ModuleObject final : public OwnedObject<IMeroModule> {
public:
    ModuleObject(Platform& platform, std::string code, std::string fileName)
        : platform_(platform), code_(std::move(code)), fileName_(std::move(fileName)) {}
    ~ModuleObject() override;
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    const char* FileName() override { return fileName_.c_str(); }
    const char* GetName() override { return code_.c_str(); }
    HRESULT LinkInterface(IModuleLinkInterface** out) override;

private:
    Platform& platform_;
    std::string code_;
    std::string fileName_;
};

// The open table of that name of a loaded module, or null.
TableDescr* OpenTableOfModule(Platform& platform, const std::string& code, const char* name);

class ModuleLinkObject final : public OwnedObject<IModuleLinkInterface> {
public:
    ModuleLinkObject(Platform& platform, std::string code) : platform_(platform), code_(std::move(code)) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int LinkDictionary(uint32_t dictionary, int mode) override;
    int Page(uint32_t index, uint32_t* number) override;
    int Item(uint32_t position, FdHead** object) override;
    int FindBase(const char* name, TableDescr** out) override;
    int FindBaseEx(const char* name, TableDescr** out) override;
    const std::string& code() const { return code_; }

private:
    Platform& platform_;
    std::string code_;
};

// Descriptors with storage of their own; whatever the module did not free goes with the manager.
class DataManagerObject final : public OwnedObject<IMeroDataManager> {
public:
    DataManagerObject();
    ~DataManagerObject() override;
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int CreateFD(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int further2, int further1,
                 MeroFD** out) override;
    int FreeBase(void* object) override;
    int FindFD(TableDescr* shape, const char* name, TableDescr** out) override;
    int CreateTable(uint8_t kind, const char* name, MeroFD* const* fields, const char* file, TableDescr** out) override;
    // Through the platform's catalogue bases (catalogue_entries.cpp).
    int BaseForTable(const char* file, const char* table, int flag, TableDescr** out) override;
    int BaseFromFile(const char* file, int flag, TableDescr** out) override;
    int QueryDataSet(TableDescr* base, const char* name, TableDescr** out) override;
    // From the platform's description files (pic_entries.cpp).
    int LoadTypedefByPic(const char* path) override;
    int BaseFromPic(const char* path, const char* identifier, int flag, TableDescr** out) override;
    size_t DescriptorCount() const { return created_.size(); }
    // Through the host's SQL data sets (dataset_entries.cpp).
    int CreateDataset(int reserved1, const char* statementName, int reserved2, MeroFD* const* fields, int reserved3,
                      const char* kind, int reserved4, int reserved5, TableDescr** out) override;

private:
    struct Created;
    struct Table {
        std::string name;
        std::string file;
        TableDescr descriptor;
        bool named = false;  // a work base, found again by its name
        // What a description file gave it: its own fields (null-terminated, freed with it) and
        // indexes.
        std::vector<MeroFD*> ownFields;
        std::vector<uint8_t> indexes;
    };
    // 0 when `object` was a table of this manager, which is closed and freed.
    int FreeTable(void* object);
    void CloseTables();
    // 0 when `object` was a data set of the SQL data sets, which is freed.
    static int FreeDataset(void* object);
    std::vector<std::unique_ptr<Created>> created_;
    std::vector<std::unique_ptr<Table>> tables_;
    PicTypes picTypes_;
};

}  // namespace velta::host

/*
 * Runs an import by handing an exchange file to a procedure in a loadable module. The database
 * number selects the hook; its module is loaded, the file is opened with its layout and published
 * to the platform, and the procedure is called with a script. While it runs, the module reports
 * back through the procedures registered here, which reach this object through the current host
 * and share its record count. The file is closed and released before the module is unloaded.
 */
#include "universal_import.h"

#include <exception>

#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"
#include "import_memory.h"
#include "import_script.h"
#include "platform/exchange/pantrix_object.h"
#include "platform/platform.h"
#include "velta/abi/exchange.h"
#include "velta/abi/procs/tembarok.h"

namespace velta::host {

namespace {

namespace t = decl::tembarok;

UniversalImport& Current() { return Host::Current()->universalImport(); }

int FileHook(int, const char*) { return 1; }

// Answers 1 whatever the result; the result only decides whether the record is counted.
int RecordHook(int result, const char*) {
    Current().RecordRead(result);
    return 1;
}

int IsRecordSkipped() { return Current().Skipped() ? 1 : 0; }

int WriteRecordProtocol(const char* text) {
    Host::Current()->transcript().Note("import protocol: record " + std::to_string(Current().record()) + ": " +
                                       (text != nullptr ? text : ""));
    return 1;
}

// Publishes the object in variable 19 for the length of the run, and closes and releases it after.
class PublishedFile {
public:
    // Takes over the caller's reference, which the destructor releases; the caller must not
    // release the object itself.
    PublishedFile(Platform& platform, IPantrix* object) : platform_(platform), object_(object) {
        platform_.exchangeFile() = Variant{kVariantUnsigned32, {}, {object}};
    }
    ~PublishedFile() {
        object_->Close();
        object_->Release();
        // Cleared only if it still holds this object, so a value put there during the run
        // survives.
        if (platform_.exchangeFile().value.pointer == object_) platform_.exchangeFile() = Variant{kVariantUnsigned32};
    }
    PublishedFile(const PublishedFile&) = delete;
    PublishedFile& operator=(const PublishedFile&) = delete;

private:
    Platform& platform_;
    IPantrix* object_;
};

}  // namespace

// Registers the callbacks before any run, since a hook module may call them. The map gives each
// database its default module and procedure.
UniversalImport::UniversalImport(Host& host) : host_(host) {
    hooks_[114] = {"Tervane", "_Import_Smt_"};
    hooks_[118] = {"Tervane", "_Import_ChngSmt"};
    hooks_[119] = {"Molvex", "_Import_FPO"};
    ProcedureTable& tembarok = host.linker().HostModule("TEMBAROK");
    tembarok.Add<t::s_SysImp_FileHook_, &FileHook>();
    tembarok.Add<t::s_SysImp_RecordHook_, &RecordHook>();
    tembarok.Add<t::s_SysImp_IsRecSkiped_, &IsRecordSkipped>();
    tembarok.Add<t::s_SysImp_WriteRecProtocol_, &WriteRecordProtocol>();
    AddImportScripts(host.linker().HostModule("BRISEL"));
}

void UniversalImport::SetHookModule(int database, const std::string& module) {
    auto it = hooks_.find(database);
    // Only the module changes; the procedure name stays. An unknown database is ignored, not
    // added.
    if (it != hooks_.end()) it->second.module = module;
}

void UniversalImport::RecordRead(int result) {
    if (result != 0) ++record_;
}

int UniversalImport::Run(int database, const std::string& file, const std::string& layout, uint8_t mode) {
    auto it = hooks_.find(database);
    if (it == hooks_.end()) {
        host_.transcript().Note("import: database " + std::to_string(database) + " has no import hook");
        return 0;
    }
    const Hook& hook = it->second;
    if (!host_.loader().Load(hook.module)) {
        host_.transcript().Note("import: module " + hook.module + " cannot be loaded");
        return 0;
    }
    // The procedure's code lies in the module, so unloading must wait until the call and its
    // cleanup are over.
    const int result = RunHook(hook, file, layout, mode);
    host_.loader().Unload(hook.module);
    return result;
}

int UniversalImport::RunHook(const Hook& hook, const std::string& file, const std::string& layout, uint8_t mode) {
    const Procedure procedure = host_.linker().FindProcedure(hook.module, hook.procedure);
    // The address is cast to this type for the call below, so a different signature must be
    // refused here.
    if (procedure.address == nullptr || procedure.signature != kSignatureOf<t::ImportHook>) {
        host_.transcript().Note("import: " + hook.module + " has no hook " + hook.procedure);
        return 0;
    }
    IPantrix* object = nullptr;
    if (host_.platform().CreateInstance(CLSID_Pantrix, IID_IPantrix, reinterpret_cast<void**>(&object)) != S_OK)
        return 0;
    // From here on, every return closes and releases the object.
    PublishedFile published(host_.platform(), object);
    // Borrows the string's buffer without copying; the file name outlives this function's use of
    // it.
    Variant path{kVariantText, {}, {const_cast<char*>(file.c_str())}};
    if (object->LoadLayout(layout.c_str()) != 0) return 0;
    // Needs the layout just loaded, so it cannot come earlier. Declared after the published file,
    // it is destroyed first, while the object and its layout still exist.
    ImportMemory memory(host_.platform(), *static_cast<PantrixObject*>(object)->layout());
    // The path has to be set before opening, and the short-circuit skips the opening if that
    // fails.
    if (object->SetProperty(kExchangeFileProperty, &path) != 0 || object->Open(0, kExchangeRead) != 0) return 0;
    // Records are counted afresh for each run.
    record_ = 0;
    int32_t count = 0;
    int answer = 0;
    try {
        ModuleCall call(host_);
        // An exception leaves the answer at 0, so the run counts as failed, yet the total below is
        // still noted with whatever count the hook had reached.
        answer = reinterpret_cast<t::ImportHook*>(procedure.address)(script_, &count, mode);
    } catch (const std::exception& error) {
        host_.transcript().Note("import: " + hook.procedure + ": " + error.what());
    }
    host_.transcript().Note("import total: " + std::to_string(count) + " records imported");
    // Only an answer of exactly 1 is success; other values become 0.
    return answer == 1 ? 1 : 0;
}

}  // namespace velta::host

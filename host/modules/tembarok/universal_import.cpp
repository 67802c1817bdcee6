/*
 * Imports a file for a database number, through either a serving module's hook or the entry of an
 * import arena. Run picks the target and loads its module; RunHook and RunArena find the
 * procedure, and both call it inside WithOpenFile, which opens the file and sets up the import
 * memory. During the call the module reports back through the TEMBAROK procedures registered here.
 * An empty optional on this path means that the procedure was never called.
 */
#include "universal_import.h"

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"
#include "import_memory.h"
#include "import_script.h"
#include "platform/pantrix_object.h"
#include "platform/platform.h"
#include "velta/abi/exchange.h"
#include "velta/abi/main_procedure.h"
#include "velta/abi/procs/tembarok.h"

namespace velta::host {

namespace {

namespace tembarok = decl::tembarok;

UniversalImport& Current() { return Host::Current()->universalImport(); }

int FileHook(int, const char*) { return 1; }

// The answer is 1 whatever the result; the result only decides whether the record is counted.
int RecordHook(int result, const char*) {
    Current().RecordRead(result);
    return 1;
}

int IsRecordSkipped() { return Current().Skipped() ? 1 : 0; }

int WriteTotalProtocol(int32_t count) {
    Host::Current()->transcript().Note("import total: " + std::to_string(count) + " records imported");
    return 1;
}

// The budget module keeps the import arena; the data set it imports is always the first.
constexpr char kArenaModule[] = "Quilmar";
constexpr uint16_t kDataSet = 1;

// The arena's entry, when it has one of the entry's signature.
tembarok::ArenaImportEntry* ArenaEntry(const ModuleExports* arena) {
    if (arena == nullptr) return nullptr;
    // The list ends at an entry without a name. The signature is compared as well as the name
    // because the cast below is valid only for a procedure of exactly that type.
    for (const ExportEntry* entry = arena->list; entry != nullptr && entry->name != nullptr; ++entry)
        if (std::string_view(entry->name) == tembarok::kImportArenaEntry &&
            entry->signature == kSignatureOf<tembarok::ArenaImportEntry>)
            return reinterpret_cast<tembarok::ArenaImportEntry*>(entry->procedure);
    return nullptr;
}

int WriteRecordProtocol(const char* text) {
    Host::Current()->transcript().Note("import protocol: record " + std::to_string(Current().record()) + ": " +
                                       (text != nullptr ? text : ""));
    return 1;
}

// Publishes the object in variable 19 for the length of the run, and closes and releases it after.
class PublishedFile {
public:
    // Takes over the caller's reference to the object, which the destructor releases, so the
    // caller must not release it too.
    PublishedFile(Platform& platform, IPantrix* object) : platform_(platform), object_(object) {
        platform_.exchangeFile() = Variant{kVariantUnsigned32, {}, {object}};
    }
    ~PublishedFile() {
        object_->Close();
        object_->Release();
        // The variable is cleared only if it still holds this object, so a value put there
        // meanwhile survives. After the release the pointer is only compared, not followed.
        if (platform_.exchangeFile().value.pointer == object_) platform_.exchangeFile() = Variant{kVariantUnsigned32};
    }
    PublishedFile(const PublishedFile&) = delete;
    PublishedFile& operator=(const PublishedFile&) = delete;

private:
    Platform& platform_;
    IPantrix* object_;
};

}  // namespace

UniversalImport::UniversalImport(Host& host, ArenaLookup arenaOf) : host_(host), arenaOf_(std::move(arenaOf)) {
    // These three have neither a serving module nor a hook, so Run loads nothing for them and goes
    // to the arena. The ones below name a serving module but no hook, and also use the arena until
    // SetHookModule gives them one.
    for (int database : {46, 115, 116}) targets_[database] = {};
    targets_[114] = {"Tervane", ""};
    targets_[118] = {"Tervane", ""};
    targets_[119] = {"Molvex", ""};
    ProcedureTable& tembarok = host.linker().HostModule("TEMBAROK");
    tembarok.Add<tembarok::s_SysImp_FileHook_, &FileHook>();
    tembarok.Add<tembarok::s_SysImp_RecordHook_, &RecordHook>();
    tembarok.Add<tembarok::s_SysImp_IsRecSkiped_, &IsRecordSkipped>();
    tembarok.Add<tembarok::s_SysImp_WriteRecProtocol_, &WriteRecordProtocol>();
    tembarok.Add<tembarok::s_SysImp_WriteTotProtocol_, &WriteTotalProtocol>();
    AddImportScripts(host.linker().HostModule("BRISEL"));
}

// For 114, 118 and 119 this sets both the module and its hook name, which moves the database from
// the arena to RunHook: 114 with module "X" becomes {"X", "_Import_Smt_"}. Other databases are
// left unchanged.
void UniversalImport::SetHookModule(int database, const std::string& module) {
    static const std::map<int, std::string> kHooks = {
        {114, "_Import_Smt_"}, {118, "_Import_ChngSmt"}, {119, "_Import_FPO"}};
    if (auto it = kHooks.find(database); it != kHooks.end()) targets_[database] = {module, it->second};
}

void UniversalImport::RecordRead(int result) {
    if (result != 0) ++record_;
}

int UniversalImport::Run(int database, const std::string& file, const std::string& layout, uint8_t mode) {
    // Cleared first, so that the early returns below leave it false.
    ran_ = false;
    auto it = targets_.find(database);
    if (it == targets_.end()) {
        host_.transcript().Note("import: database " + std::to_string(database) + " has no import hook");
        return 0;
    }
    const Target& target = it->second;
    if (!target.serving.empty() && !host_.loader().Load(target.serving)) {
        host_.transcript().Note("import: module " + target.serving + " cannot be loaded");
        return 0;
    }
    // The serving module has to stay loaded during the whole call, since the procedure called may
    // lie in it; it is unloaded only after the answer is in.
    const std::optional<int> answer = target.hook.empty() ? RunArena(database, target.serving, file, layout, mode)
                                                          : RunHook(target, file, layout, mode);
    if (!target.serving.empty()) host_.loader().Unload(target.serving);
    // Tells an import that ran and answered 0 from one that never got to its procedure, as both
    // return 0.
    ran_ = answer.has_value();
    return answer.value_or(0);
}

std::optional<int> UniversalImport::RunArena(int database, const std::string& serving, const std::string& file,
                                             const std::string& layout, uint8_t mode) {
    if (!host_.loader().Load(kArenaModule)) {
        host_.transcript().Note(std::string("import: module ") + kArenaModule + " cannot be loaded");
        return std::nullopt;
    }
    // Stays empty when the arena's main procedure or its entry is not found; either way the arena
    // module is unloaded below.
    std::optional<int> answer;
    // The arena is looked up only after its module has been told to link it, and is unlinked again
    // whether or not the entry was found.
    if (ArenaWord("LinkArena")) {
        if (tembarok::ArenaImportEntry* entry = ArenaEntry(arenaOf_(tembarok::kImportArena))) {
            // The arena hands 46, 115 and 116 to its own importers, the others to the serving module.
            const std::string importer = serving.empty() ? kArenaModule : serving;
            answer = WithOpenFile(importer, file, layout,
                                  [&] { return entry(static_cast<uint32_t>(database), kDataSet, script_, mode); });
        } else {
            host_.transcript().Note(std::string("import: no arena ") + tembarok::kImportArena + " with its entry " +
                                    tembarok::kImportArenaEntry);
        }
        ArenaWord("UnlinkArena");
    }
    host_.loader().Unload(kArenaModule);
    return answer;
}

// Calls the module's main procedure as a command line would, with the arguments "Quilmar", the
// word and a closing null. True means only that the procedure was called; what it returns is not
// looked at. The local copies are there because argv needs writable characters.
bool UniversalImport::ArenaWord(const char* word) {
    const MainProcedure main = host_.loader().FindMain(kArenaModule);
    if (main == nullptr) {
        host_.transcript().Note(std::string("import: module ") + kArenaModule + " has no main procedure");
        return false;
    }
    std::string module = kArenaModule;
    std::string argument = word;
    char* argv[] = {module.data(), argument.data(), nullptr};
    ModuleCall call(host_);
    main(2, argv);
    return true;
}

std::optional<int> UniversalImport::RunHook(const Target& target, const std::string& file, const std::string& layout,
                                            uint8_t mode) {
    const Procedure procedure = host_.linker().FindProcedure(target.serving, target.hook);
    // The signature must match before the address is cast and called with these arguments.
    if (procedure.address == nullptr || procedure.signature != kSignatureOf<tembarok::ImportHook>) {
        host_.transcript().Note("import: " + target.serving + " has no hook " + target.hook);
        return std::nullopt;
    }
    int32_t count = 0;
    const std::optional<int> answer = WithOpenFile(target.serving, file, layout, [&] {
        return reinterpret_cast<tembarok::ImportHook*>(procedure.address)(script_, &count, mode);
    });
    // This tests whether there is an answer, not its value: a hook that answers 0, or one stopped
    // by an exception, still gets its total line with the count so far.
    if (answer) WriteTotalProtocol(count);
    return answer;
}

std::optional<int> UniversalImport::WithOpenFile(const std::string& importer, const std::string& file,
                                                 const std::string& layout, const std::function<int()>& call) {
    // The importer reads its own layout's fields: another module linked before it may carry fields
    // of the same names, and the file's values must not land in those.
    std::vector<PIC*> importerDictionaries = host_.platform().dictionaries().LinkedOf(importer);
    // The list is handed over as a bare pointer, so a null marks its end; it also makes the list
    // usable when the importer has no dictionaries.
    importerDictionaries.push_back(nullptr);
    IPantrix* object = nullptr;
    if (host_.platform().CreateInstance(CLSID_Pantrix, IID_IPantrix, reinterpret_cast<void**>(&object)) != S_OK) {
        host_.transcript().Note("import: no exchange component");
        return std::nullopt;
    }
    // Declared before the import memory, so it is destroyed after it: the memory's field names
    // point into the layout held by the object, which must not be released first. It also closes
    // and releases the object on each early return below.
    PublishedFile published(host_.platform(), object);
    const Variant own{kVariantPointer, {}, {importerDictionaries.data()}};
    Variant path{kVariantText, {}, {const_cast<char*>(file.c_str())}};
    // The component notes why a layout or a file cannot be had.
    if (object->LoadLayout(layout.c_str()) != 0) return std::nullopt;
    // The layout can be read only after LoadLayout has succeeded. The cast relies on
    // CreateInstance giving a PantrixObject for this class.
    ImportMemory memory(host_.platform(), *static_cast<PantrixObject*>(object)->layout());
    // The dictionaries and the path are set before Open, and the first step that fails ends the
    // import without calling the module.
    if (object->SetProperty(kExchangeDictionariesProperty, &own) != 0 ||
        object->SetProperty(kExchangeFileProperty, &path) != 0 || object->Open(0, kExchangeRead) != 0)
        return std::nullopt;
    // Record numbers in the protocol start afresh for each file.
    record_ = 0;
    try {
        ModuleCall moduleCall(host_);
        return call();
    } catch (const std::exception& error) {
        // An exception ends here as the answer 0, so the callers still unlink the arena and unload
        // their modules.
        host_.transcript().Note(std::string("import: ") + error.what());
    }
    return 0;
}

}  // namespace velta::host

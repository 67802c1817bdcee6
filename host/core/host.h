// The stand-in host: one per process, owning the system layer, the platform, the linker, the
// loader and the host modules, and writing everything it sees to its transcript. Its constructor
// and destructor are the composition root (host/composition/), which builds every service above
// this layer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "module_call.h"
#include "transcript.h"
#include "velta/abi/records.h"

namespace velta::host {

class SystemLayer;
class Platform;
class BaseServiceObject;
class Linker;
class Loader;
class Kernel;
class SqlData;
class Boxes;
class FormDictionary;
class SystemNames;
class ListObjects;
class WindowSystem;
class WindowLibrary;
class DocumentService;
class Postings;
class PrePostingScripts;
class DataSets;
class Attachments;
class UserFields;
class ModuleState;
class RecordMarks;
class PostingFields;
class ChartOfAccounts;
class UniversalImport;
class ClosingHost;

struct HostConfig {
    std::filesystem::path dataRoot = "velta-data";
    std::filesystem::path moduleDir;    // empty: <executable dir>/../modules
    std::filesystem::path platformDir;  // empty: <executable dir>/../platform
    std::filesystem::path resourceDir;  // message, dictionary and name files; empty: the source tree's
    uint32_t firm = 1;
    uint32_t user = 1;
    uint32_t site = 1;
    uint32_t station = 1;
    // Non-zero: a site's organisation is found through the site table, not the enterprise card.
    uint32_t multiSite = 0;
    uint8_t language = 1;  // 2 Ukrainian
    uint8_t countryVersion = 0;
    uint8_t earlierCountryVersion = 0;
    uint8_t bankSearch = 0;
    uint8_t bankCodeSearch = 0;
    uint8_t dictionaryLanguage = 1;
    bool debug = false;
    bool developer = false;
    // Host procedure calls go to the call log; benchmarks turn it off to measure the modules alone.
    bool recordCalls = true;
    // The transcript keeps its entries; benchmarks turn it off, as a user's run has no transcript.
    bool keepTranscript = true;
    // How long a store busy with another process is waited for.
    std::chrono::milliseconds busyTimeout{10000};
};

class Host {
public:
    // Creates the data folder; storage::StorageError when it cannot be made or written.
    explicit Host(HostConfig config);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host of this process, or null.
    static Host* Current();

    const HostConfig& config() const { return config_; }
    Transcript& transcript() { return transcript_; }
    ModuleCalls& moduleCalls() { return moduleCalls_; }
    SystemInfo& systemInfo() { return systemInfo_; }
    SystemLayer& system() { return *system_; }
    Platform& platform() { return *platform_; }
    BaseServiceObject& tables() { return *tables_; }
    Linker& linker() { return *linker_; }
    Loader& loader() { return *loader_; }
    Kernel& kernel() { return *kernel_; }
    SqlData& sqlData() { return *sqlData_; }
    Boxes& boxes() { return *boxes_; }
    FormDictionary& formDictionary() { return *formDictionary_; }
    SystemNames& systemNames() { return *systemNames_; }
    ListObjects& listObjects() { return *listObjects_; }
    WindowSystem& windows() { return *windows_; }
    WindowLibrary& windowLibrary() { return *windowLibrary_; }
    DocumentService& documents() { return *documents_; }
    Postings& postings() { return *postings_; }
    PrePostingScripts& prePostingScripts() { return *prePostingScripts_; }
    DataSets& dataSets() { return *dataSets_; }
    Attachments& attachments() { return *attachments_; }
    UserFields& userFields() { return *userFields_; }
    ModuleState& moduleState() { return *moduleState_; }
    RecordMarks& recordMarks() { return *recordMarks_; }
    PostingFields& postingFields() { return *postingFields_; }
    UniversalImport& universalImport() { return *universalImport_; }
    ClosingHost& closingHost() { return *closingHost_; }

    // Ends the process in place of the system's termination: writes the transcript to standard
    // error (unless it was echoed) and exits with the code.
    [[noreturn]] void Terminate(int code);
    void SetEcho(std::function<void(const Transcript::Entry&)> echo);

private:
    static Host* current_;

    HostConfig config_;
    Transcript transcript_;
    ModuleCalls moduleCalls_;
    SystemInfo systemInfo_;
    std::unique_ptr<char[]> sharedText_;
    std::unique_ptr<SystemLayer> system_;
    std::unique_ptr<BaseServiceObject> tables_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Linker> linker_;
    std::unique_ptr<Loader> loader_;
    std::unique_ptr<Kernel> kernel_;
    std::unique_ptr<SqlData> sqlData_;
    std::unique_ptr<Boxes> boxes_;
    std::unique_ptr<FormDictionary> formDictionary_;
    std::unique_ptr<SystemNames> systemNames_;
    std::unique_ptr<ListObjects> listObjects_;
    std::unique_ptr<WindowSystem> windows_;
    std::unique_ptr<WindowLibrary> windowLibrary_;
    std::unique_ptr<DocumentService> documents_;
    std::unique_ptr<Postings> postings_;
    std::unique_ptr<PrePostingScripts> prePostingScripts_;
    std::unique_ptr<DataSets> dataSets_;
    std::unique_ptr<Attachments> attachments_;
    std::unique_ptr<UserFields> userFields_;
    std::unique_ptr<ModuleState> moduleState_;
    std::unique_ptr<RecordMarks> recordMarks_;
    std::unique_ptr<PostingFields> postingFields_;
    std::unique_ptr<ChartOfAccounts> chartOfAccounts_;
    std::unique_ptr<UniversalImport> universalImport_;
    std::unique_ptr<ClosingHost> closingHost_;
    bool echoing_ = false;
};

// The folder of the running executable.
std::filesystem::path ExecutableDirectory();

}  // namespace velta::host

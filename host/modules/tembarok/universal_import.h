// TEMBAROK, the host's universal import, as far as the modules' import code relies on it: the
// hooks the exchange layer and the import procedures call (the protocol lines and the total go
// to the transcript; a test sets which records are skipped), and the import run that opens a
// file through the exchange component, publishes it in the environment's variable 19 with the
// layout's columns as the import's memory, and hands it to the budget module's import arena.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "velta/abi/records.h"

namespace velta::host {

class Host;

class UniversalImport {
public:
    // The arena registered with the kernel under a name; null when none is.
    using ArenaLookup = std::function<const ModuleExports*(const std::string& name)>;

    UniversalImport(Host& host, ArenaLookup arenaOf);

    // A test's own module whose hook imports a database's records, called directly (not through the
    // arena) with the layout script, the count and the mode.
    void SetHookModule(int database, const std::string& module);
    // The layout script handed to the hooks (null: none); the caller keeps it for the runs.
    void SetScript(void* script) { script_ = script; }
    // The records, numbered from 1 in the order they are read, that s_SysImp_IsRecSkiped_ skips.
    void SkipRecords(std::set<int> records) { skipped_ = std::move(records); }

    // Imports the file through the layout (mode 0 appends, any other replaces): for 46, 114, 115,
    // 116, 118 and 119 the budget module's arena entry with data set 1, which writes the total;
    // for a test's hook module its hook, after which the run writes the total. The answer of the
    // entry or hook; 0, with a note saying why, when the file, the arena or the hook cannot be had.
    int Run(int database, const std::string& file, const std::string& layout, uint8_t mode);
    // False when the last run could not have its file, arena or hook.
    bool Ran() const { return ran_; }

    // The procedures' state.
    void RecordRead(int result);
    bool Skipped() const { return skipped_.count(record_) != 0; }
    int record() const { return record_; }

private:
    // Who imports a database: the arena, or a test's hook module. `serving` is loaded around the
    // run, so the arena's entry finds the procedure it forwards to by name.
    struct Target {
        std::string serving;
        std::string hook;  // the procedure of a test's hook module; "" for the arena
    };

    std::optional<int> RunArena(int database, const std::string& serving, const std::string& file,
                                const std::string& layout, uint8_t mode);
    std::optional<int> RunHook(const Target& target, const std::string& file, const std::string& layout, uint8_t mode);
    // Opens the file through the layout, its columns bound to the importing module's linked fields
    // first, publishes it with the import's memory for the call, and answers what the call answered;
    // nothing when the file cannot be opened.
    std::optional<int> WithOpenFile(const std::string& importer, const std::string& file, const std::string& layout,
                                    const std::function<int()>& call);
    // `_DornMain` of the arena's module with the word; false when the module has none.
    bool ArenaWord(const char* word);

    Host& host_;
    ArenaLookup arenaOf_;
    std::map<int, Target> targets_;
    std::set<int> skipped_;
    void* script_ = nullptr;
    int record_ = 0;
    bool ran_ = false;
};

}  // namespace velta::host

// TEMBAROK, the host's universal import, as far as the modules' import code relies on it: the
// hooks the exchange layer and the import procedures call (the protocol lines and the total go
// to the transcript; a test sets which records are skipped), and the import run that opens a
// file through the exchange component, publishes it in the environment's variable 19 and hands
// it to the module's hook of the database by procedure name, with the layout's columns as the
// import's memory.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace velta::host {

class Host;

class UniversalImport {
public:
    explicit UniversalImport(Host& host);

    // The module whose hook imports a database's records: Tervane for 114 (`_Import_Smt_`) and
    // 118 (`_Import_ChngSmt`); a test may name its own module.
    void SetHookModule(int database, const std::string& module);
    // The layout script handed to the hooks (null: none); the caller keeps it for the runs.
    void SetScript(void* script) { script_ = script; }
    // The records, numbered from 1 in the order they are read, that s_SysImp_IsRecSkiped_ skips.
    void SkipRecords(std::set<int> records) { skipped_ = std::move(records); }

    // Imports the file through the layout with the database's hook (mode 0 appends, any other
    // replaces) and writes the total. 1 when the hook answered 1; 0, with a note saying why,
    // when the hook or the file cannot be had, and when the hook answered 0.
    int Run(int database, const std::string& file, const std::string& layout, uint8_t mode);

    // The procedures' state.
    void RecordRead(int result);
    bool Skipped() const { return skipped_.count(record_) != 0; }
    int record() const { return record_; }

private:
    struct Hook {
        std::string module;
        std::string procedure;
    };

    int RunHook(const Hook& hook, const std::string& file, const std::string& layout, uint8_t mode);

    Host& host_;
    std::map<int, Hook> hooks_;
    std::set<int> skipped_;
    void* script_ = nullptr;
    int record_ = 0;
};

}  // namespace velta::host

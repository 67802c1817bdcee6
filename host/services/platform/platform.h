// The platform stand-in: the classes a module creates (core, database, environment) and the
// interfaces they hand out, backed by the host.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base_structure.h"
#include "calling_modules.h"
#include "core/names.h"
#include "dictionary_registry.h"
#include "module_list.h"
#include "velta/abi/platform.h"

namespace velta::host {

class Host;
class CoreObject;
class EnvObject;
class DbObject;
class FormatObject;
class PlatformFactory;
class BaseServiceObject;
class MemoryObject;
class ModeSwitchObject;
class AliasServiceObject;
class CatalogueBases;
class OdbcServerStatements;
class ServerStatements;

class Platform {
public:
    explicit Platform(Host& host);
    ~Platform();

    // In-process creation of a platform class (also what the platform libraries' class factories do).
    HRESULT CreateInstance(const Guid& clsid, const Guid& iid, void** out);
    HRESULT GetClassObject(const Guid& clsid, const Guid& iid, void** out);

    // Hands out one of the interfaces the core or the environment gives, unless refused.
    HRESULT Hand(const Guid& iid, void** out);

    // The interfaces handed out, in order ("IMeroCore", ...), as the platform logs what it creates.
    std::vector<std::string> Handed() const;
    // The database interface and platform memory, which tests look into.
    DbObject& db() { return *db_; }
    MemoryObject& memory() { return *memory_; }

    // Test hook: the platform refuses to hand out this interface.
    void Refuse(const Guid& iid) { refused_.push_back(iid); }
    bool Refused(const Guid& iid) const;

    Host& host() { return host_; }
    DictionaryRegistry& dictionaries() { return dictionaries_; }
    // The registered modules' libraries, which tell the module an environment call came from.
    CallingModules& callingModules() { return callingModules_; }
    // The modules the environment lists.
    ModuleList& modules() { return modules_; }
    // The host's table service, which the platform hands out.
    BaseServiceObject& baseService();
    // The bases over connected servers' tables and table files, which the data manager makes.
    CatalogueBases& catalogueBases() { return *catalogueBases_; }
    AliasServiceObject& aliasService() { return *aliasService_; }
    // The statements of the SQL data sets whose data source names a connected catalogue.
    ServerStatements& serverStatements();
    // What the table service does to a table's structure, which tests record.
    BaseStructure& baseStructure() { return baseStructure_; }

    // The exchange file object published in environment variable 19 (a copy of the pointer).
    Variant& exchangeFile() { return exchangeFile_; }

    // Test hook: the millisecond clock reads this value from now on.
    void SetMilliseconds(uint64_t value);

    // Environment link counts, by module code.
    int LinkCount(const std::string& module) const;
    void SetLinked(const std::string& module, int attach);

private:
    Host& host_;
    std::vector<Guid> refused_;
    std::unique_ptr<CoreObject> core_;
    std::unique_ptr<EnvObject> env_;
    std::unique_ptr<DbObject> db_;
    std::unique_ptr<FormatObject> format_;
    std::unique_ptr<MemoryObject> memory_;
    std::unique_ptr<ModeSwitchObject> modeSwitch_;
    std::unique_ptr<AliasServiceObject> aliasService_;
    std::unique_ptr<CatalogueBases> catalogueBases_;
    std::unique_ptr<OdbcServerStatements> serverStatements_;
    BaseStructure baseStructure_;
    mutable std::mutex handedMutex_;
    std::vector<std::string> handed_;
    std::map<std::string, int, CaseLess> linked_;
    DictionaryRegistry dictionaries_;
    CallingModules callingModules_;
    ModuleList modules_;
    Variant exchangeFile_{kVariantUnsigned32};
};

}  // namespace velta::host

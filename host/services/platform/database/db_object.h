// The database interface over unixODBC: named connect-parameter lists, and one ODBC connection per
// connected catalogue. Every operation writes its call to the transcript's call log, a password
// (PASSWORD, PWD) as "********".
#pragma once

#include <sql.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/com_object.h"
#include "core/names.h"
#include "velta/abi/platform.h"

namespace velta::host {

class Platform;

class DbObject final : public SharedObject<IMeroDB> {
public:
    explicit DbObject(Platform& platform) : platform_(platform) {}
    ~DbObject();
    DbObject(const DbObject&) = delete;
    DbObject& operator=(const DbObject&) = delete;

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    uint32_t ServerType() override { return 1; }
    int LoadConfig(const char* source, int flag) override;
    int SetConnectParam(const char* list, const char* key, const TypedValue* value) override;
    int GetConnectParam(const char* list, const char* key, TypedValue* value) override;
    int SetCollation(int russian) override;
    int Connect(const char* request) override;
    int TableCount(const char* dataSource, int* count) override;
    int FirstTable(const char* dataSource, char* name, size_t nameSize, char* file, size_t fileSize) override;
    int NextTable(const char* dataSource, char* name, size_t nameSize, char* file, size_t fileSize) override;
    int DropTable(const char* dataSource, const char* table, int flag) override;
    int ServerTable(const char* dataSource, const char* table, IMeroUnknown** out) override;
    const char* DriverKind(const char* dataSource) override;
    // The connection of a connected catalogue's data source, or null.
    SQLHDBC ConnectionOf(const std::string& dataSource);
    // The connection of the catalogue connected by the list ("CONNECT=<list>"), or null.
    SQLHDBC ConnectionOfList(const std::string& list);
    // The connection of the process's own catalogue, the one connected first; null before it.
    SQLHDBC MainConnection();
    uint32_t ServerVersion() override { return serverVersion_; }
    // A test's or scenario's server version; the default is a server of today.
    void SetServerVersion(uint32_t version) { serverVersion_ = version; }

    // What the interface was last given, for tests.
    const std::string& config() const { return config_; }
    int collation() const { return collation_; }

private:
    static constexpr uint32_t kDefaultServerVersion = 2008;
    uint32_t serverVersion_ = kDefaultServerVersion;
    struct Parameter {
        uint16_t type = kVariantEmpty;
        std::string text;  // kVariantText
        uintptr_t handle = 0;
    };
    using ParameterList = std::map<std::string, Parameter, CaseLess>;
    struct Catalogue {
        SQLHENV environment = SQL_NULL_HENV;
        SQLHDBC connection = SQL_NULL_HDBC;
        std::vector<std::string> tables;  // as the last FirstTable listed them
        size_t nextTable = 0;
    };

    // The catalogue a data source names, or null when it is not connected.
    Catalogue* CatalogueOf(const char* dataSource);
    // The catalogue's tables as the driver lists them; false when the listing failed.
    static bool ListTables(Catalogue& catalogue, std::vector<std::string>& names);
    int ReturnTable(Catalogue* catalogue, char* name, size_t nameSize, char* file, size_t fileSize);
    std::string Text(const ParameterList& list, const char* key) const;
    void Log(const std::string& text);

    Platform& platform_;
    std::mutex mutex_;
    std::map<std::string, ParameterList, CaseLess> lists_;
    std::map<std::string, Catalogue, CaseLess> catalogues_;  // by list name
    std::string mainList_;
    std::string config_;
    int collation_ = 0;
};

}  // namespace velta::host

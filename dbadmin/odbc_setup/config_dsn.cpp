// The project's ODBC setup library: registered as a driver's Setup= library, it adds, configures
// and removes that driver's data sources through the installer, which the drivers Debian ships do
// not do ("General installer error"). It never sets the configuration mode: in system mode the
// driver manager maps the system requests 4-6 to 1-3 and writes the system file.
#include <odbcinst.h>

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kAdd = ODBC_ADD_DSN;
constexpr WORD kConfigure = ODBC_CONFIG_DSN;
constexpr WORD kRemove = ODBC_REMOVE_DSN;

struct Attribute {
    std::string key;
    std::string value;
};

std::vector<Attribute> Attributes(LPCSTR list) {
    std::vector<Attribute> attributes;
    for (const char* entry = list; entry != nullptr && *entry != '\0'; entry += std::strlen(entry) + 1) {
        const char* equals = std::strchr(entry, '=');
        if (equals != nullptr) attributes.push_back({std::string(entry, equals), equals + 1});
    }
    return attributes;
}

bool IsDataSourceKey(const std::string& key) { return strcasecmp(key.c_str(), "DSN") == 0; }

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL INSTAPI ConfigDSN(HWND, WORD request, LPCSTR driver,
                                                                         LPCSTR attributeList) {
    std::vector<Attribute> attributes = Attributes(attributeList);
    std::string dataSource;
    for (const Attribute& attribute : attributes) {
        if (IsDataSourceKey(attribute.key)) dataSource = attribute.value;
    }
    if (dataSource.empty()) return 0;
    if (request == kRemove) return SQLRemoveDSNFromIni(dataSource.c_str());
    if (request != kAdd && request != kConfigure) return 0;
    if (request == kAdd && (driver == nullptr || !SQLWriteDSNToIni(dataSource.c_str(), driver))) return 0;
    for (const Attribute& attribute : attributes) {
        if (IsDataSourceKey(attribute.key)) continue;
        if (!SQLWritePrivateProfileString(dataSource.c_str(), attribute.key.c_str(), attribute.value.c_str(),
                                          "odbc.ini")) {
            return 0;
        }
    }
    return 1;
}

// A host with the test module TestExchange loaded, its four linked fields, and files in the
// host's data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange_exports.h"
#include "host_fixture.h"
#include "velta/abi/platform.h"

namespace velta::test {

// The values of the module's fields EXT_NAME, EXT_SUM (cents), EXT_DATE (dd.mm.yyyy), EXT_BYTE.
struct FileRecord {
    std::string name;
    int64_t cents = 0;
    std::string date;
    int byte = 0;
    bool operator==(const FileRecord&) const = default;
};

inline constexpr const char* kDbfLayout = "QZSYS:EXT\\TST\\FILE.EXT";
inline constexpr const char* kTextLayout = "QZSYS:EXT\\TST\\FILE_TXT.EXT";

class ExchangeTest : public HostTest {
protected:
    // A dictionary given is linked before the module's, as another module's would be.
    void Start(bool debug = false, PIC* linkedFirst = nullptr);

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void SetFields(const FileRecord& record);
    FileRecord Fields();
    // Writes the records through the exchange layer; false when a step failed.
    bool WriteFile(const std::string& layout, const std::string& path, const std::vector<FileRecord>& records);
    // Reads every record through the exchange layer, as long as the layer reads.
    std::vector<FileRecord> ReadFile(const std::string& layout, const std::string& path);
    // The file object variable 19 holds (type and pointer).
    Variant Published();
    // The notes of the exchange component and of TEMBAROK.
    std::vector<std::string> Notes();
    // The arguments of the host's log lines of a procedure ("TEMBAROK s_SysImp_FileHook_(2, )" gives "2, ").
    std::vector<std::string> CallsOf(const std::string& procedure) const;

    std::filesystem::path folder_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace velta::test

/*
 * Writes the DSN files of the root and its firms, names their data sources, and reads a DSN file
 * back to choose the ODBC driver. A data source's name is computed from the path and the firm's
 * number through a CRC, so the same input gives the same name again without a lookup.
 * CreateDsnFile stores that name in the file beside the server and the database.
 */
#include "dsn_files.h"

#include <algorithm>
#include <cstdio>

#include "boxes.h"
#include "paths.h"
#include "profile.h"
#include "text_case.h"
#include "velta/abi/utf8_cut.h"
#include "velta/crc32.h"
#include "velta/system_access.h"

namespace velta::penrook {

namespace {

std::string ThreeDigits(uint8_t firm) {
    // Three digits and the zero; a uint8_t goes no higher than 255, so they fit.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(firm));
    return digits;
}

bool EndsInSeparator(std::string_view text) { return !text.empty() && (text.back() == '\\' || text.back() == '/'); }

}  // namespace

HRESULT GetDsnName(std::string_view path, uint8_t firm, std::string& name) {
    const size_t length = path.size();
    if (length == 0) return E_FAIL;
    std::string text(path);
    if (size_t pattern = text.find("%03u"); firm != 0 && pattern != std::string::npos) {
        // Four characters give way to three: for firm 7 the 12 bytes of "D:\FIRM_%03u" become the
        // 11 of "D:\FIRM_007", and one zero fills them up again below.
        text.replace(pattern, 4, ThreeDigits(firm));
    }
    // The CRC takes in `length` bytes of the text as the original's buffer held them: a text made
    // shorter brings its terminating zero in, and a trailing separator is cut to a zero.
    text.resize(std::max(text.size(), length), '\0');
    if (text[length - 1] == '\\' || text[length - 1] == '/') text[length - 1] = '\0';
    uint32_t crc = rt::Crc32Update(0xFFFFFFFFu, text.data(), static_cast<uint32_t>(length));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "VELTA%s_%08X", ThreeDigits(firm).c_str(), crc);
    name = buffer;
    return S_OK;
}

HRESULT CreateDsnFile(const DsnFileTarget& target, std::string_view folder, uint8_t firm, std::string_view database,
                      std::string* path, std::string* dataSource) {
    if (folder.empty()) return E_FAIL;
    std::string base(folder);
    // A folder of "/" separators alone is joined by one, so a firm's name is the one its file's path gives.
    const bool native = base.find('/') != std::string::npos && base.find('\\') == std::string::npos;
    if (!EndsInSeparator(base)) base += native ? '/' : '\\';
    std::string file = base + (firm == 0 ? "ROOT.DSN" : FirmFolder(firm) + ".DSN");
    const bool oracle = target.kind == ServerKind::kOracle;
    std::string name;
    // For Oracle and for the root the CRC covers the folder alone. Other firms bring their file's
    // path, whose pattern GetDsnName fills in. Oracle firms of one folder still differ by the
    // three digits in the name.
    if (GetDsnName(oracle || firm == 0 ? base : base + "FIRM_%03u.DSN", firm, name) != S_OK) return E_FAIL;

    Profile profile;
    profile.Set("DRIVER", "Driver", oracle ? "MERO.ORA" : "MERO.MSS");
    profile.Set("DRIVER", "DataSource", name);
    profile.Set("DRIVER", "ServerDSN", database);
    profile.Set("ODBC", "Driver", target.odbcDriver);
    profile.Set("ODBC", oracle ? "ServerName" : "Server", target.server);
    if (!oracle) profile.Set("ODBC", "Database", database);
    if (!profile.Save(ResolvePath(file))) return E_FAIL;
    // The outputs are set only once the file is saved, so a failure leaves the caller's strings as
    // they were; either pointer may be null.
    if (path != nullptr) *path = file;
    if (dataSource != nullptr) *dataSource = name;
    return S_OK;
}

bool GetOracleOdbcDriver(std::string_view dsnFile, std::string& driver) {
    const Profile file = Profile::Read(ResolvePath(dsnFile));
    driver = file.Value("ODBC", "DRIVER", "-");
    driver.resize(Utf8FitBytes(driver, 254));
    // On this way out the caller's `driver` is left holding "-".
    if (driver == "-") {
        ShowBox("Не найдено поле DRIVER в секции ODBC в ROOT.DSN\nОбратитесь к системному администратору",
                "Ошибка Velta", kBoxIconError);
        return false;
    }
    const SystemApi* system = rt::Sys();
    char version[64] = {};
    // The tests run from left to right, so the registry is read only for a driver named after
    // ORAHOME92 and only when the call exists. Version 9.2.0.4.0 exactly then switches to
    // ALTDRIVER; without that entry the DRIVER value stays.
    if (FindNoCase(driver, "ORAHOME92") != std::string_view::npos && system != nullptr &&
        system->ReadMachineValue != nullptr &&
        system->ReadMachineValue("SOFTWARE\\ORACLE\\OracleMTSRecoveryService\\Setup\\Current Version", "Version",
                                 version, sizeof version) &&
        std::string_view(version) == "9.2.0.4.0") {
        std::string alternative = file.Value("ODBC", "ALTDRIVER", "");
        if (!alternative.empty()) driver = alternative;
    }
    return true;
}

}  // namespace velta::penrook

/*
 * Runs a conversion module in a station folder built for it and reports whether it succeeded. The
 * steps depend on their order: folders, copied program files, configuration, removal of the old
 * success marker, version file, and then the starter. The child process hands its result back
 * through the marker file alone.
 */
#include "log_convert.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "copy_list.h"
#include "paths.h"

extern char** environ;

namespace velta::penrook {

namespace {

// Parents stand before their children because mkdir makes one level at a time; the empty entry is
// the station folder itself.
constexpr const char* kStationFolders[] = {"",    "DAT",   "DLL",       "DOS",         "CRYPT",     "TMP",
                                           "WIN", "WMERO", "WMERO/BIN", "WMERO/INI_N", "WMERO/TEMP"};

// The station's catalogues point at the server's root; keywords are padded to 14 characters.
void WriteCatalogueFile(const std::string& file, const std::string& root, const std::string& station) {
    const std::pair<const char*, std::string> lines[] = {
        {"ECHO", "OFF"},
        {"CTLG QZSRV", root},
        {"CTLG QZLOC", station},
        {"CTLG QZSYS", root},
        {"CTLG QZHLP", root},
        {"CTLG SYSREP", station},
        {"CTLG SYSHELP", "QZSYS:WMERO\\HELP"},
        {"CTLG SYSTEMP", "QZLOC:WMERO\\TEMP"},
        {"CTLG SYSSAVE", "SYSTEMP"},
        {"REPORTDIR", station},
        {"STATION", "1"},
        {"DATEDELIM", "/"},
        {"DATELIMIT", "30"},
        {"TIMEMSG", "ON"},
    };
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& [keyword, value] : lines) {
        // Fourteen characters and the zero byte fit. The longest keywords have 12 characters, so
        // blanks always part keyword and value: "ECHO" is followed by ten of them.
        char padded[16];
        std::snprintf(padded, sizeof padded, "%-14s", keyword);
        out << padded << value << "\r\n";
    }
}

void WriteVersionFile(const std::string& file, const std::array<uint32_t, 4>& versions) {
    std::ofstream out(file, std::ios::trunc);
    for (uint32_t version : versions) out << version << "\n";
}

// Starts the program with its arguments and waits for it; false when it did not start.
bool RunToEnd(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers reach into the caller's strings, which must stay unchanged until the spawn has
    // returned.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A signal can interrupt the wait; without the retry the marker would be looked for while the
    // child still runs.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The child's exit status is not passed on; true says only that it was started.
    return true;
}

}  // namespace

int RunLoggedConversion(const std::string& module, const std::string& root, const std::array<uint32_t, 4>& versions) {
    const std::filesystem::path temporary = PrivateFolder();
    if (temporary.empty()) return 1;
    const std::string station = (temporary / "STATION").string();
    for (const char* folder : kStationFolders) mkdir((station + "/" + folder).c_str(), 0700);
    CopyListedFiles(root, station);
    // Written after the copying, so that this station's settings win over a file of the same name
    // the copy may bring.
    WriteCatalogueFile(station + "/WMERO/INI_N/MERO.CFG", root, station);
    const std::string marker = station + "/SUCCESS.DAT";
    // A marker left by an earlier run would pass for success, so one that cannot be deleted ends
    // the conversion; a marker that is not there is fine.
    if (std::remove(marker.c_str()) != 0 && errno != ENOENT) return 1;
    WriteVersionFile(station + "/OLDVER.DAT", versions);
    const std::string program = ResolvePath(station + "/DOS/XQWSTART.EXE").string();
    if (!RunToEnd({program, "-nmm", module, station + "/WMERO/INI_N", "-u:adm"})) return 1;
    std::error_code error;
    // With the error code, exists does not throw on a file system error, which then counts as no
    // marker.
    return std::filesystem::exists(marker, error) ? 0 : 1;
}

}  // namespace velta::penrook

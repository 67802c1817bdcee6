/*
 * Runs the extra SQL scripts of an installation and writes a start and an end line to the protocol
 * around each group. The common script comes first, then the firm's list, and the general list
 * only when the firm's ran nothing. Lists are read line by line through the alias service, and
 * each line is handed to the script runner.
 */
#include "user_scripts.h"

#include <array>

#include "paths.h"
#include "platform_binding.h"
#include "protocol.h"
#include "script_file.h"

namespace velta::penrook {

namespace {

constexpr int kReadTextMode = 64;
constexpr size_t kLongestListLine = 128;

// A text file of the alias service, released on every way out.
class HeldTextFile {
public:
    explicit HeldTextFile(const std::string& path) {
        // A failed opening leaves null, which is what callers test and what keeps the destructor
        // from releasing anything.
        if (g_meroAliasService->OpenTextFile(path.c_str(), kReadTextMode, &file_) == 0) file_ = nullptr;
    }
    ~HeldTextFile() {
        if (file_ != nullptr) file_->Release();
    }
    HeldTextFile(const HeldTextFile&) = delete;
    HeldTextFile& operator=(const HeldTextFile&) = delete;
    IMeroTextFile* get() const { return file_; }

private:
    IMeroTextFile* file_ = nullptr;
};

std::string FirmListFile(unsigned firm) { return "QZSRV:USER_DATA\\SQL\\" + FirmFolder(firm) + "\\USERSCRIPTS.LST"; }

}  // namespace

void RunUserScripts(unsigned firm) {
    if (g_meroAliasService->FileExists("QZSRV:SQL\\USERSCRIPT_*.SQL") != 0) {
        WriteProtocol("Выполнение USERSCRIPT.SQL. Начало");
        ExecuteScriptFile("USERSCRIPT");
        WriteProtocol("Выполнение USERSCRIPT.SQL. Конец");
    }
    // The answer is 0 for a missing list, one that does not open and one with only empty lines, so
    // each of these falls back to the common list.
    if (RunScriptList(FirmListFile(firm)) == 0) RunScriptList("QZSRV:USER_DATA\\SQL\\USERSCRIPTS.LST");
}

int RunScriptList(const std::string& listFile) {
    if (g_meroAliasService->FileExists(listFile.c_str()) == 0) return 0;
    WriteProtocol("Выполнение USERSCRIPTS.Lst. Начало");
    // The separator is kept: "QZSRV:USER_DATA\SQL\USERSCRIPTS.LST" gives "QZSRV:USER_DATA\SQL\".
    // The colon serves a list directly under the alias.
    const size_t folderEnd = listFile.find_last_of("\\:");
    const std::string folder = folderEnd == std::string::npos ? std::string() : listFile.substr(0, folderEnd + 1);
    int count = 0;
    if (const HeldTextFile list(listFile); list.get() != nullptr) {
        std::array<char, kLongestListLine + 1> line{};
        size_t length = 0;
        while (list.get()->ReadLine(line.data(), line.size(), &length) != 0) {
            // An empty line would otherwise run the bare folder as a script.
            if (length == 0) continue;
            ExecuteScriptFile((folder + line.data()).c_str());
            ++count;
        }
    }
    WriteProtocol("Выполнение USERSCRIPTS.Lst. Конец");
    return count;
}

}  // namespace velta::penrook

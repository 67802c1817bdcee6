/*
 * Decides whether an installation may go on with a given ODBC driver. The library's path comes
 * from the driver's registration in odbcinst.ini, its %NAME% parts are expanded, and the version
 * in that file is held against the lowest one accepted for its kind. A missing registration or
 * version ends the check with a box, while a version found too low leaves the choice to the user.
 */
#include "driver_version.h"

#include <cstdlib>
#include <optional>

#include "boxes.h"
#include "installer.h"
#include "text_case.h"
#include "velta/system_access.h"

namespace velta::penrook {

namespace {

constexpr const char* kReinstall = "\nНеобходимо переустановить клиента используемой СУБД.\n";

bool ReadVersion(const std::string& path, FileVersion& version) {
    const SystemApi* system = rt::Sys();
    return system != nullptr && system->GetFileVersion != nullptr && system->GetFileVersion(path.c_str(), &version);
}

// Empty when the version is enough; else the reason, which is empty for a driver of neither kind.
std::optional<std::string> Shortfall(std::string_view driver, const FileVersion& v) {
    if (FindNoCase(driver, "SQL SERVER") != std::string_view::npos) {
        // 3.70 and 4.0 are enough, 3.69 is not.
        if (v.major > 3 || (v.major == 3 && v.minor >= 70)) return std::nullopt;
        return "Версия клиента MS Sql Server должна быть не ниже 3.70.0.0";
    }
    if (FindNoCase(driver, "ORACLE") != std::string_view::npos) {
        if (v.major > 9 || (v.major == 9 && (v.minor > 1 || (v.minor == 1 && (v.build > 0 || v.revision >= 2))))) {
            return std::nullopt;
        }
        return "Версия клиента Oracle должна быть не ниже 9.1.0.2";
    }
    return std::string();
}

}  // namespace

std::string ExpandEnvironment(const std::string& path) {
    std::string expanded;
    for (size_t at = 0; at < path.size();) {
        size_t open = path.find('%', at);
        if (open == std::string::npos) return expanded + path.substr(at);
        expanded += path.substr(at, open - at);
        size_t close = path.find('%', open + 1);
        if (close == std::string::npos) return expanded;
        const char* value = std::getenv(path.substr(open + 1, close - open - 1).c_str());
        if (value != nullptr) expanded += value;
        // The search goes on behind the closing "%", so a "%" inside an inserted value is not
        // expanded again.
        at = close + 1;
    }
    return expanded;
}

int CheckDriverVersion(const std::string& driver) {
    std::string library;
    if (!PrivateProfileString(driver, "Driver", "odbcinst.ini", library, 260)) {
        ShowBox("В реестре не найдена информация о драйвере '" + driver + "'." + kReinstall, "Ошибка", kBoxIconError);
        return 0;
    }
    FileVersion version;
    if (!ReadVersion(ExpandEnvironment(library), version)) {
        ShowBox("В найденном файле драйвера '" + library + "' нет информации о версии." + kReinstall, "Ошибка",
                kBoxIconError);
        return 0;
    }
    std::optional<std::string> reason = Shortfall(driver, version);
    // An empty reason is still a reason: a driver of neither kind brings up the question too.
    if (!reason) return 1;
    const std::string question = *reason + kReinstall + "Продолжение работы может привести к ошибкам. Продолжить?\n";
    return ShowBox(question, "Ошибка", kBoxIconError | kBoxYesNo) == kBoxAnswerYes ? 1 : 0;
}

}  // namespace velta::penrook

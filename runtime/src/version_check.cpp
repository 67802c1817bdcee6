// The version check: a module runs only under a host of its own major and minor version.
#include "velta/error.h"
#include "velta/exit_checks.h"
#include "velta/module.h"
#include "velta/system_access.h"

namespace velta::rt {

int _CheckSystemVersion() {
    const SystemApi* sys = Sys();
    if (sys == nullptr || g_meroModule == nullptr) return 0;
    FileVersion module;
    FileVersion host;
    if (!sys->GetFileVersion(g_meroModule->FileName(), &module) ||
        !sys->GetFileVersion(sys->GetModuleFileName(nullptr), &host))
        return 0;
    if (module.major == host.major && module.minor == host.minor) return 1;
    VELTA_REPORT("_CheckSystemVersion", kReportAlways)
    ("Error", "Модуль %s не соответствует версии системы\nВерсия модуля : %2u.%02u.XXX\nВерсия системы: %2u.%02u.XXX ",
     g_moduleRecord.code, unsigned{module.major}, unsigned{module.minor}, unsigned{host.major}, unsigned{host.minor});
    sys->ExitProcess(1);
    return 0;
}

}  // namespace velta::rt

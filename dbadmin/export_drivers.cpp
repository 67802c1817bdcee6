// The ODBC driver exports of the installation program.
#include <cstring>
#include <string>

#include "driver_version.h"
#include "drivers.h"
#include "exports.h"
#include "result_codes.h"

using velta::penrook::Guarded;

int GetDriverList(const char* substring, char* out) {
    if (out == nullptr) return 0;
    return Guarded(0, [&] {
        // A null substring is handed on as the empty text. The copy takes one byte more than the
        // list's length, so the terminating zero goes with it.
        std::string list = velta::penrook::DriverList(substring == nullptr ? "" : substring);
        std::memcpy(out, list.c_str(), list.size() + 1);
        return 1;
    });
}

int ShowDSNDialog(void* owner, const char* odbcDriver, const char* attributes) {
    if (odbcDriver == nullptr) return 0;
    // The bool becomes 1 or 0, so a null driver and a dialog answered false both read as 0 to the
    // caller.
    return Guarded(0, [&] { return velta::penrook::ShowDsnDialog(owner, odbcDriver, attributes) ? 1 : 0; });
}

int CheckODBCDriverVersion(void*, const char* odbcDriver) {
    if (odbcDriver == nullptr) return 0;
    // The number comes straight from the check; the window is ignored.
    return Guarded(0, [&] { return velta::penrook::CheckDriverVersion(odbcDriver); });
}

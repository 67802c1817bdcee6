// Formatting with formats from the host's name lists.
#include <cstdarg>

#include "velta/abi/procs/quentar.h"
#include "velta/error.h"
#include "velta/module.h"
#include "velta/text.h"

namespace velta::rt {

namespace {

Proxy<decl::quentar::s_SysReadNm_> s_SysReadNm_;

// Holds one format string for the length of a call, read from the name list by group and number.
struct NameFormat {
    char text[decl::quentar::kSysNameBytes] = {};
    // The text starts zeroed, so a lookup that writes nothing leaves an empty format.
    NameFormat(uint32_t group, int number) { s_SysReadNm_(group, number, text, 0); }
};

}  // namespace

// Formats into the field and returns the length from XVFormatField. A null or non-text field is
// reported and gives 0 before the format is looked up.
int StrDFormSpr(uint32_t group, int number, MeroFD* fd, ...) {
    if (fd == nullptr) {
        VELTA_REPORT("StrDFormSpr", kReportAlways)
        ("Error", "StrDFormSpr\npStrFD == NULL\nВызвана в модуле %s (%s)", g_moduleRecord.code, g_moduleRecord.author);
        return 0;
    }
    if (fd->type != kTypeText) {
        VELTA_REPORT("StrDFormSpr", kReportAlways)
        ("Error", "StrDFormSpr\nПоле %s не строковое\nВызвана в модуле %s (%s)", fd->name, g_moduleRecord.code,
         g_moduleRecord.author);
        return 0;
    }
    const NameFormat format(group, number);
    va_list args;
    va_start(args, fd);
    int length = XVFormatField(fd, format.text, args);
    va_end(args);
    return length;
}

// Same scheme for a plain buffer, with width passed on to XVSPrintf; the variable arguments start
// after width.
int StrFormSpr(uint32_t group, int number, char* buffer, size_t width, ...) {
    if (buffer == nullptr) {
        VELTA_REPORT("StrFormSpr", kReportAlways)
        ("Error", "StrFormSpr\npBuf == NULL\nВызвана в модуле %s (%s)", g_moduleRecord.code, g_moduleRecord.author);
        return 0;
    }
    const NameFormat format(group, number);
    va_list args;
    va_start(args, width);
    int length = XVSPrintf(buffer, width, format.text, args);
    va_end(args);
    return length;
}

}  // namespace velta::rt

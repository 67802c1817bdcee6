// The error reporter and its two message functions.
#include <cstdarg>
#include <cstring>
#include <string>

#include "velta/abi/utf8.h"
#include "velta/error.h"
#include "velta/exit_checks.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/source_file.h"
#include "velta/text.h"

namespace velta::rt {

namespace {

// Both limits count characters, not bytes; TextBytes turns them into buffer sizes.
constexpr size_t kProcedureChars = 34;
constexpr size_t kFileChars = 13;

// The last report's origin, overwritten by every ErrorReporter call.
char g_procedure[TextBytes(kProcedureChars)];
char g_file[TextBytes(kFileChars)];
int g_line;

const char kHelpRussian[] =
    "\nДля того, чтобы скопировать текст в буфер обмена,\n"
    "нажмите \"Копировать\".\n"
    "Для того, чтобы сохранить информацию об ошибке для\n"
    "передачи разработчику, нажмите \"Отладка\"\n";
const char kHelpUkrainian[] =
    "\nДля того, щоб скопіювати текст в буфер обміну,\n"
    "натисніть \"Копіювати\".\n"
    "Для того, щоб зберегти інформацію про помилку для\n"
    "передачі розробнику, натисніть \"Налагодження\"\n";

// Here chars is the limit in characters. Without the format interface the field is emptied, so a
// report never shows the origin of an earlier one.
void CopyField(char* field, const char* text, size_t chars) {
    if (g_meroFormat != nullptr) {
        g_meroFormat->CopyStr(field, text ? text : "", chars);
    } else {
        field[0] = '\0';
    }
}

// Adds the recorded procedure, file and line to the message and returns the box's answer. Without
// the format interface the format is shown as it stands, with its conversions unexpanded.
int ShowReport(const char* title, const char* format, va_list args, bool withHelp) {
    std::string text;
    if (g_meroFormat != nullptr) {
        // Changes g_file in place, so each report relies on ErrorReporter having filled it anew.
        g_meroFormat->ConvertText(g_file);
        text = FormatText(format, args);
    } else {
        text = format ? format : "";
    }
    text += "\n\nOwner: ";
    text += g_procedure;
    text += ", File: ";
    text += g_file;
    text += ", Line: ";
    text += std::to_string(g_line);
    if (withHelp) {
        const SystemInfo* info = maltorn::s_GetDornInfo_();
        // Only users not marked as developers get the help text; any language other than Ukrainian
        // gets the Russian one.
        if (info != nullptr && info->developer == 0)
            text += info->language == kLanguageUkrainian ? kHelpUkrainian : kHelpRussian;
    }
    return maltorn::s_SysMsgBox_(title, text.c_str());
}

}  // namespace

// Records where the report comes from and returns the function that shows it, which the caller
// then calls with title and format. The origin travels through the globals, so another
// ErrorReporter call in between would replace it. For any other mode the origin is still recorded
// but the result is null, which must not be called.
ErrorCallback ErrorReporter(const char* procedure, const char* sourcePath, int line, int mode) {
    CopyField(g_procedure, procedure, kProcedureChars);
    if (g_meroFormat != nullptr) g_meroFormat->ConvertText(g_procedure);
    CopyField(g_file, BaseName(sourcePath), kFileChars);
    g_line = line;
    if (mode == kReportAlways) return ErrorMsgBox;
    if (mode == kReportTrace) return TraceMsgBox;
    return nullptr;
}

int ErrorMsgBox(const char* title, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int answer = ShowReport(title, format, args, true);
    va_end(args);
    return answer;
}

// Outside debug mode answers 0 before touching the arguments. Unlike ErrorMsgBox, it leaves out
// the help text.
int TraceMsgBox(const char* title, const char* format, ...) {
    if (!DebugMode()) return 0;
    va_list args;
    va_start(args, format);
    int answer = ShowReport(title, format, args, false);
    va_end(args);
    return answer;
}

// Reads the flag on each call, so a change takes effect at the next trace; missing system
// information counts as off.
bool DebugMode() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && (info->flags & kSystemFlagDebug) != 0;
}

}  // namespace velta::rt

// The error reporter: a failing routine names itself, its source position and a mode, then calls
// the message function it gets back with a title, a format and the format's arguments.
#pragma once

#include "velta/source_file.h"

namespace velta::rt {

using ErrorCallback = int (*)(const char* title, const char* format, ...);

enum ReportMode { kReportAlways = 0, kReportTrace = 1 };

// Mode 0: ErrorMsgBox; mode 1: TraceMsgBox (shown only in debug mode); any other mode: null.
ErrorCallback ErrorReporter(const char* procedure, const char* sourcePath, int line, int mode);

int ErrorMsgBox(const char* title, const char* format, ...);
int TraceMsgBox(const char* title, const char* format, ...);

}  // namespace velta::rt

#define VELTA_REPORT(procedure, mode) ::velta::rt::ErrorReporter(procedure, VELTA_SOURCE_FILE, __LINE__, mode)

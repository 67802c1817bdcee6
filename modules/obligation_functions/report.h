// Reports of the library's procedures through the error reporter (mode 0): the module's author
// code as the title, the owner's name and the caller's source position below the text.
#pragma once

#include "velta/error.h"
#include "velta/proc.h"

namespace velta::keltrin {

// The procedure a report names, with the position of the call that makes it.
struct ReportOwner {
    // The builtins give the caller's position, as std::source_location would (which not every
    // compiler of the toolchain supports yet).
    ReportOwner(const char* procedure, const char* callFile = __builtin_FILE(), int callLine = __builtin_LINE())
        : name(procedure), file(callFile), line(callLine) {}
    const char* name;
    const char* file;
    int line;
};

template <class... Args>
void Report(ReportOwner owner, const char* format, Args... args) {
    const rt::ErrorCallback report = rt::ErrorReporter(owner.name, owner.file, owner.line, rt::kReportAlways);
    if (report != nullptr) report(rt::g_moduleRecord.author, format, args...);
}

}  // namespace velta::keltrin

// Reports of the library's procedures through the error reporter (mode 0): the module's author
// code as the title, the owner's name and the caller's source position below the text.
#pragma once

#include <source_location>

#include "velta/error.h"
#include "velta/proc.h"

namespace velta::keltrin {

// The procedure a report names, with the position of the call that makes it.
struct ReportOwner {
    ReportOwner(const char* procedure, std::source_location call = std::source_location::current())
        : name(procedure), where(call) {}
    const char* name;
    std::source_location where;
};

template <class... Args>
void Report(ReportOwner owner, const char* format, Args... args) {
    const rt::ErrorCallback report =
        rt::ErrorReporter(owner.name, owner.where.file_name(), static_cast<int>(owner.where.line()), rt::kReportAlways);
    if (report != nullptr) report(rt::g_moduleRecord.author, format, args...);
}

}  // namespace velta::keltrin

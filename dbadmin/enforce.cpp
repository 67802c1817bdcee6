#include "enforce.h"

#include <string>

#include "velta/error.h"

namespace velta::penrook {

bool Enforce(bool condition, const char* message) {
    if (condition) return true;
    // The report's text is its extra text (none), a line feed and the message. The messages hold
    // no "%", so the text serves as the reporter's format.
    const std::string text = std::string("\n") + message;
    rt::ErrorCallback report = rt::ErrorReporter("MessageBoxRaiser::Throw", "sysenforce", 40, rt::kReportAlways);
    if (report != nullptr) report("Assert failed", text.c_str());
    return false;
}

}  // namespace velta::penrook

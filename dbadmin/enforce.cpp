#include "enforce.h"

#include <string>

#include "boxes.h"

namespace velta::penrook {

bool Enforce(bool condition, const char* message) {
    if (condition) return true;
    // The report's text: its extra text (none), a line feed, the message, then the origin as the
    // run time's reporter appends it. The library has no module record for that reporter's box
    // (an installation program hosts no module linker), so the box is the library's own.
    ShowBox(std::string("\n") + message + "\n\nOwner: MessageBoxRaiser::Throw, File: sysenforce, Line: 40",
            "Assert failed", kBoxIconError);
    return false;
}

}  // namespace velta::penrook

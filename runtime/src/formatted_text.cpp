// Kept out of text.cpp: beside this function the static analyser reports every va_arg of that file's
// argument check as reading an uninitialised list, which it is not.
#include <cstdarg>
#include <string>

#include "velta/text.h"

namespace velta::rt {

std::string FormattedText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    return text;
}

}  // namespace velta::rt

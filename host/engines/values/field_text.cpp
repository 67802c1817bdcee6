/*
 * Joins a field's name to its value as FormatStd prints it for %D, through a variadic helper that
 * builds the va_list FormatStd takes.
 */
#include "field_text.h"

#include <cstdarg>

#include "format.h"

namespace velta::values {

namespace {

std::string Formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStd(format, args);
    va_end(args);
    return text;
}

}  // namespace

std::string FieldText(const MeroFD* field) {
    if (field == nullptr) return "null";
    return std::string(field->name != nullptr ? field->name : "") + "=" + Formatted("%D", field);
}

}  // namespace velta::values

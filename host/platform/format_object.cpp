// The format interface: formatting and text copies on UTF-8 text.
#include <cstdio>
#include <cstring>

#include "objects.h"

namespace velta::host {

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int FormatObject::Format(char* buffer, size_t width, const char* format, va_list args) {
    if (buffer == nullptr || width == 0) return 0;
    int length = std::vsnprintf(buffer, width, format ? format : "", args);
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    size_t written = std::min(static_cast<size_t>(length), width - 1);
    while (written > 0 && ContinuationByte(buffer[written])) --written;  // never end inside a character
    buffer[written] = '\0';
    return static_cast<int>(written);
}

int FormatObject::FormatStd(std::string& out, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format ? format : "", measure);
    va_end(measure);
    if (length < 0) return 0;
    out.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), format ? format : "", args);
    out.resize(static_cast<size_t>(length));
    return length;
}

char* FormatObject::CopyStr(char* destination, const char* source, size_t width) {
    if (destination == nullptr) return nullptr;
    size_t bytes = 0;
    size_t characters = 0;
    for (const char* p = source ? source : ""; *p != '\0'; ++p) {
        if (!ContinuationByte(*p) && characters++ == width) break;
        ++bytes;
    }
    std::memcpy(destination, source, bytes);
    destination[bytes] = '\0';
    return destination;
}

// Text is UTF-8 on both sides of every interface, so there is nothing to convert.
void FormatObject::ConvertText(char*) {}

}  // namespace velta::host

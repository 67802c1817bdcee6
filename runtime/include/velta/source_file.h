// The caller's source file as every report names it: the base name, never the build path.
#pragma once

#define VELTA_SOURCE_FILE __FILE_NAME__

namespace velta {

// The part of a path after its last separator, '/' or '\' alike (a caller may pass either form);
// "" for null.
constexpr const char* BaseName(const char* path) {
    if (path == nullptr) return "";
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}

}  // namespace velta

// How the call log writes a procedure's arguments: stable across runs, so that transcripts can be
// compared with golden files (addresses never appear).
#pragma once

#include <string>
#include <type_traits>

#include "velta/abi/fd.h"

namespace velta::host {

// Control bytes other than line breaks and tabs (a record handed in where a text is declared) are
// written as \xNN.
inline std::string CallArg(const char* text) {
    if (text == nullptr) return "null";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t')
            out += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
        else
            out += *c;
    }
    return out + "\"";
}
inline std::string CallArg(char* text) { return CallArg(static_cast<const char*>(text)); }
inline std::string CallArg(const FdHead* descriptor) {
    return descriptor && descriptor->name ? descriptor->name : "null";
}

template <class T>
std::string CallArg(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_convertible_v<T, const FdHead*>) {
        return CallArg(static_cast<const FdHead*>(value));
    } else {
        return value ? "ptr" : "null";
    }
}

template <class... A>
std::string CallArgs(A... args) {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + CallArg(args)), ...);
    return out;
}

}  // namespace velta::host

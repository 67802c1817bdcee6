// How the call log writes a procedure's arguments: stable across runs, so that transcripts can be
// compared with golden files (addresses never appear).
#pragma once

#include <string>
#include <type_traits>

#include "velta/abi/fd.h"

namespace velta::host {

inline std::string CallArg(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }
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

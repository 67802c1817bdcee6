// Cutting UTF-8 text at a byte limit without splitting a character.
#pragma once

#include <cstddef>
#include <string_view>

#include "velta/abi/utf8.h"

namespace velta {

// The longest prefix of at most `bytes` bytes that ends on a character boundary.
constexpr size_t Utf8FitBytes(std::string_view text, size_t bytes) {
    if (bytes >= text.size()) return text.size();
    while (bytes > 0 && IsContinuationByte(text[bytes])) --bytes;
    return bytes;
}

}  // namespace velta

// UTF-8 text as modules and host keep it: a field of n characters has room for 4 bytes a character
// plus the terminator, and no cut lands on a continuation byte.
#pragma once

#include <cstddef>

namespace velta {

inline constexpr size_t kBytesPerChar = 4;

// Bytes of a buffer for `characters` characters and the terminator.
constexpr size_t TextBytes(size_t characters) { return characters * kBytesPerChar + 1; }

// Whether the byte continues a character rather than starting one.
constexpr bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }
constexpr bool IsContinuationByte(char byte) { return IsContinuationByte(static_cast<unsigned char>(byte)); }

}  // namespace velta

// The CRC-32 fold that keys budget lines, cells, paths and exchange rows, and checks the
// administration library's names. No inversion of its own: a key is built by chaining calls,
// each result the running value of the next. Safe to call from any thread.
#pragma once

#include <cstdint>

namespace velta::rt {

// The running value after `length` bytes at `data`; null data or length 0 answer it unchanged.
// Equals the complement of zlib's crc32 of the bytes started from the complement of `value`.
std::uint32_t Crc32Update(std::uint32_t value, const void* data, std::uint32_t length);

}  // namespace velta::rt

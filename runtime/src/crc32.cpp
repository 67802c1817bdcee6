#include "velta/crc32.h"

#include <zlib.h>

namespace velta::rt {

std::uint32_t Crc32Update(std::uint32_t value, const void* data, std::uint32_t length) {
    if (data == nullptr || length == 0) {
        return value;
    }
    // zlib inverts before and after; undoing both leaves the bare reflected update.
    return ~static_cast<std::uint32_t>(crc32(~value & 0xFFFFFFFFUL, static_cast<const Bytef*>(data), length));
}

}  // namespace velta::rt

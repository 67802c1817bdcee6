/*
 * Packs field values into one block as length-prefixed entries keyed by name, and hands them back
 * by name whatever the order of the reading list. Saving builds the whole image in a local buffer
 * first, and restoring parses the whole block into a map first, so a failure leaves the target as
 * it was.
 */
#include "tables/parameter_block.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "storage/field_codec.h"

namespace velta::host {

namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// The stored values by name; false when the block is cut short.
bool Parse(const unsigned char* block, size_t size, std::map<std::string, std::string_view>& values) {
    size_t at = 0;
    while (at < size) {
        const size_t nameLength = block[at++];
        if (nameLength == 0) return true;
        // The 2 counts the value's length bytes, so the name and both of them are known to lie
        // inside the block before they are read.
        if (at + nameLength + 2 > size) return false;
        std::string name(reinterpret_cast<const char*>(block + at), nameLength);
        at += nameLength;
        const size_t valueLength = block[at] | (size_t{block[at + 1]} << 8);
        at += 2;
        if (at + valueLength > size) return false;
        // The view points into the block's storage and must not outlive it; a repeated name keeps
        // its last value.
        values[name] = std::string_view(reinterpret_cast<const char*>(block + at), valueLength);
        at += valueLength;
    }
    // Running out of bytes without the closing 0 counts as cut short, even after a complete value.
    return false;
}

}  // namespace

bool SaveParameterBlock(MeroFD& block, MeroFD* const* fields) {
    if (block.storage == nullptr || fields == nullptr) return false;
    Bytes out;
    for (MeroFD* const* field = fields; *field != nullptr; ++field) {
        const MeroFD& fd = **field;
        const size_t nameLength = fd.name ? std::strlen(fd.name) : 0;
        const size_t valueLength = storage::StorageBytes(fd);
        // One unusable field refuses the whole save. An empty name cannot be stored, as its length
        // would read as the end mark.
        if (nameLength == 0 || nameLength > 255 || valueLength > 0xFFFF || fd.storage == nullptr) return false;
        out.push_back(static_cast<unsigned char>(nameLength));
        Append(out, fd.name, nameLength);
        // A length of 300 becomes 0x2C, 0x01, which Parse joins again as 0x2C + 256.
        out.push_back(static_cast<unsigned char>(valueLength & 0xFF));
        out.push_back(static_cast<unsigned char>(valueLength >> 8));
        Append(out, fd.storage, valueLength);
    }
    out.push_back(0);
    const size_t capacity = storage::StorageBytes(block);
    if (out.size() > capacity) return false;
    std::memset(block.storage, 0, capacity);
    std::memcpy(block.storage, out.data(), out.size());
    return true;
}

bool RestoreParameterBlock(const MeroFD& block, MeroFD* const* fields) {
    if (block.storage == nullptr || fields == nullptr) return false;
    std::map<std::string, std::string_view> values;
    if (!Parse(static_cast<const unsigned char*>(block.storage), storage::StorageBytes(block), values)) return false;
    for (MeroFD* const* field = fields; *field != nullptr; ++field) {
        const MeroFD& fd = **field;
        if (fd.storage == nullptr) continue;
        const size_t size = storage::StorageBytes(fd);
        auto it = fd.name ? values.find(fd.name) : values.end();
        if (it != values.end() && it->second.size() == size)
            std::memcpy(fd.storage, it->second.data(), size);
        else
            std::memset(fd.storage, 0, size);
    }
    return true;
}

}  // namespace velta::host

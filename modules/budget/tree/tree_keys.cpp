/*
 * Folds ids one at a time into a running CRC-32, so that a key can be extended level by level from
 * the key above it.
 */
#include "tree_keys.h"

#include "velta/crc32.h"

namespace velta::budget {

uint32_t CrcStep(uint32_t crc, uint32_t id) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                              static_cast<uint8_t>(id >> 24)};
    return rt::Crc32Update(crc, bytes, sizeof bytes);
}

uint32_t CrcKeyPair(uint32_t crc, uint32_t first, uint32_t second) { return CrcStep(CrcStep(crc, first), second); }

uint32_t PrefixKey(std::span<const uint32_t> pathIds) {
    uint32_t key = 0;
    for (auto id = pathIds.rbegin(); id != pathIds.rend(); ++id) key = CrcStep(key, *id);
    return key;
}

uint32_t AncestryKey(uint32_t keyAbove, const std::deque<uint32_t>& ancestry) {
    uint32_t key = keyAbove;
    // The deque has the element's own id at the front and the top group at the back, hence the
    // reverse walk; an empty one returns `keyAbove` unchanged.
    for (auto id = ancestry.rbegin(); id != ancestry.rend(); ++id) key = CrcStep(key, *id);
    return key;
}

}  // namespace velta::budget

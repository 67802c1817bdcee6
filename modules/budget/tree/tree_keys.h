// The CRC-32 keys through which the prescan, the outline and the stored budget rows meet. Each is
// folded in a fixed order over 4-byte little-endian ids, with no inversion; change an order and the
// keys no longer meet.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace velta::budget {

// One step: the running value folded over the id's four bytes.
uint32_t CrcStep(uint32_t crc, uint32_t id);
// Two steps, first over `first`, then over `second`.
uint32_t CrcKeyPair(uint32_t crc, uint32_t first, uint32_t second);

// The prefix key of a path given by its ids in path order: folded nearest first (the last id first);
// no ids give 0.
uint32_t PrefixKey(std::span<const uint32_t> pathIds);
// The ancestry key of a level: the key of the level above, folded over the element's ancestry from the
// top group back to the element's own id.
uint32_t AncestryKey(uint32_t keyAbove, const std::deque<uint32_t>& ancestry);
// The forward key of a level: the key of the level above folded over the element's own id.
inline uint32_t ForwardKey(uint32_t keyAbove, uint32_t id) { return CrcStep(keyAbove, id); }
// The key of the link rules between levels i < j.
inline uint32_t LinkRuleKey(uint32_t upper, uint32_t lower) { return CrcKeyPair(0, upper, lower); }

}  // namespace velta::budget

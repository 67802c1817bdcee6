#include "code_bit_set.h"

namespace velta::budget {

namespace {

uint64_t MaskOf(uint32_t id) { return uint64_t{1} << (id % 64); }
unsigned WordOf(uint32_t id) { return (id % CodeBitSet::kBlockBits) / 64; }

}  // namespace

void CodeBitSet::BitRef::Assign(bool value) {
    const uint32_t number = id_ / kBlockBits;
    if (value) {
        set_.blocks_[number][WordOf(id_)] |= MaskOf(id_);
        return;
    }
    const auto found = set_.blocks_.find(number);
    if (found == set_.blocks_.end()) return;
    found->second[WordOf(id_)] &= ~MaskOf(id_);
    // An emptied block goes, so Any stays a test of the map alone.
    if (found->second == Block{}) set_.blocks_.erase(found);
}

bool CodeBitSet::Test(uint32_t id) const {
    const auto found = blocks_.find(id / kBlockBits);
    return found != blocks_.end() && (found->second[WordOf(id)] & MaskOf(id)) != 0;
}

}  // namespace velta::budget

// A set of element ids kept as 128-bit blocks: id n is bit n mod 128 of block n / 128. Only blocks
// that hold a bit exist, so a set with one id in the millions costs one block.
#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace velta::budget {

class CodeBitSet {
public:
    using Block = std::array<uint64_t, 2>;
    static constexpr uint32_t kBlockBits = 128;

    // One id's bit, set or cleared through Assign.
    class BitRef {
    public:
        BitRef(CodeBitSet& set, uint32_t id) : set_(set), id_(id) {}
        void Assign(bool value);

    private:
        CodeBitSet& set_;
        uint32_t id_;
    };

    BitRef Bit(uint32_t id) { return BitRef(*this, id); }
    // False when the id's block does not exist.
    bool Test(uint32_t id) const;
    bool Any() const { return !blocks_.empty(); }
    // The blocks that hold a bit, by block number.
    const std::map<uint32_t, Block>& Blocks() const { return blocks_; }
    bool operator==(const CodeBitSet&) const = default;

private:
    std::map<uint32_t, Block> blocks_;
};

}  // namespace velta::budget

/*
 * Hands out numbers from ranges already reserved in counter rows, with one set of blocks per
 * connection in a process-wide registry. When Draw has nothing left, NextSize tells how many to
 * reserve, and Reserved records the new range. TransactionBegun starts with no blocks, a stack of
 * snapshots follows the savepoints, and GiveBack must run while the transaction can still write.
 */
#include "storage/record_number_blocks.h"

#include <algorithm>
#include <mutex>

#include "storage/connection.h"
#include "velta/abi/ascii_case.h"

namespace velta::storage {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<const Connection*, RecordNumberBlocks> blocks;
};

Registry& Blocks() {
    static Registry registry;
    return registry;
}

}  // namespace

RecordNumberBlocks& NumberBlocksOf(const Connection& connection) {
    Registry& registry = Blocks();
    // The mutex guards the map, not the blocks in it. A std::map leaves its elements in place, so
    // the returned reference outlives later insertions and ends only when DropNumberBlocks erases
    // it.
    const std::lock_guard lock(registry.mutex);
    return registry.blocks[&connection];
}

void DropNumberBlocks(const Connection& connection) {
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    registry.blocks.erase(&connection);
}

RecordNumberBlocks* OwnNumberBlocks(Connection& connection) {
    RecordNumberBlocks& blocks = NumberBlocksOf(connection);
    return blocks.own_ && connection.InTransaction() ? &blocks : nullptr;
}

std::string RecordNumberBlocks::Key(const Counter& counter) {
    // The counter rows name their table case-blind.
    return counter.counters + '\n' + ascii::Upper(counter.table);
}

std::optional<int64_t> RecordNumberBlocks::Draw(const Counter& counter) {
    auto found = blocks_.find(Key(counter));
    if (found == blocks_.end() || found->second.drawn >= found->second.end) return std::nullopt;
    return ++found->second.drawn;
}

int64_t RecordNumberBlocks::NextSize(const Counter& counter) const {
    auto found = blocks_.find(Key(counter));
    return found == blocks_.end() ? 1 : std::min(found->second.size * 2, kLargestBlock);
}

void RecordNumberBlocks::Reserved(const Counter& counter, int64_t drawn, int64_t end) {
    Block& block = blocks_[Key(counter)];
    // The size counts the number already handed out: drawn 11 and end 14 give 4, so Draw still has
    // 12 to 14 and the next reservation asks for 8.
    block.size = end - drawn + 1;
    block.counters = counter.counters;
    block.table = counter.table;
    block.drawn = drawn;
    block.end = end;
}

void RecordNumberBlocks::TransactionBegun() {
    Forget();
    own_ = true;
}

void RecordNumberBlocks::Begun() { atBegin_.push_back(blocks_); }

void RecordNumberBlocks::Released() {
    // Only the snapshot goes; the blocks stay as they are, since the parent keeps the numbers
    // drawn in the savepoint.
    if (!atBegin_.empty()) atBegin_.pop_back();
}

void RecordNumberBlocks::RolledBack() {
    if (atBegin_.empty()) return;
    // Replacing the whole map also removes blocks first reserved inside the savepoint.
    blocks_ = std::move(atBegin_.back());
    atBegin_.pop_back();
}

void RecordNumberBlocks::GiveBack(Connection& connection) {
    for (const auto& [key, block] : blocks_) {
        if (block.drawn >= block.end) continue;
        // The test on last_number leaves a counter alone that no longer stands at the block's end.
        // With 12 drawn from a block ending at 14, the row goes from 14 back to 12.
        connection
            .Prepare("UPDATE " + block.counters + " SET last_number = ?1 WHERE table_name = ?2 AND last_number = ?3")
            .Bind(1, block.drawn)
            .Bind(2, block.table)
            .Bind(3, block.end)
            .Run();
    }
    Forget();
}

void RecordNumberBlocks::Forget() {
    own_ = false;
    blocks_.clear();
    atBegin_.clear();
}

}  // namespace velta::storage

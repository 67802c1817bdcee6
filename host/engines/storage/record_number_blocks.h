// Record numbers a connection draws inside its own write transaction, served from blocks reserved
// in the counter rows. While the transaction holds the write lock no other connection can draw, so
// one reservation serves many draws; a run writing a record at a time then needs no statement per
// number. Blocks live only as long as the transaction. Before its commit the numbers reserved but
// not drawn go back to their counter, so the counter ends where a draw per number would have left
// it. A rolled-back savepoint puts the blocks back as they stood when it began, as SQLite puts the
// counter rows back. The connection tells the blocks
// kept beside it of each of its transaction statements.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velta::storage {

class Connection;

class RecordNumberBlocks {
public:
    // A counter: its table of counters (schema-qualified) and the name of the numbered table.
    struct Counter {
        const std::string& counters;
        const std::string& table;
    };

    // The next number of the counter's block; nullopt when none is left.
    std::optional<int64_t> Draw(const Counter& counter);
    // How many numbers the counter's next reservation takes: one at first (a transaction that
    // writes one record draws as before), then twice the last, up to kLargestBlock.
    int64_t NextSize(const Counter& counter) const;
    static constexpr int64_t kLargestBlock = 1024;
    // The counter row now stands at `end` after a reservation of the numbers from `drawn`, which is
    // handed out.
    void Reserved(const Counter& counter, int64_t drawn, int64_t end);

    // The connection began a write transaction of its own; only in one do blocks serve.
    void TransactionBegun();
    // A savepoint began; the innermost was released into its parent, or rolled back.
    void Begun();
    void Released();
    void RolledBack();

    // Before the commit: each counter still standing at its block's end goes back to the last number
    // drawn. Then every block is forgotten.
    void GiveBack(Connection& connection);
    // Every block goes, and none serves until the connection begins its next transaction.
    void Forget();

private:
    struct Block {
        std::string counters;
        std::string table;
        int64_t drawn = 0;
        int64_t end = 0;
        int64_t size = 0;
    };
    static std::string Key(const Counter& counter);
    friend RecordNumberBlocks* OwnNumberBlocks(Connection& connection);

    bool own_ = false;

    std::map<std::string, Block> blocks_;
    // For each open savepoint, innermost last: the blocks as it began.
    std::vector<std::map<std::string, Block>> atBegin_;
};

// The blocks kept beside a connection, made at first use.
RecordNumberBlocks& NumberBlocksOf(const Connection& connection);
// As the connection closes.
void DropNumberBlocks(const Connection& connection);
// The blocks of the write transaction the connection began itself; none outside one (another
// connection may draw between two statements) or once SQLite has ended it.
RecordNumberBlocks* OwnNumberBlocks(Connection& connection);

}  // namespace velta::storage

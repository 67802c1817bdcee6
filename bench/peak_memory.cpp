/*
 * Keeps a running count of live heap bytes and their peak by sending operator new, operator delete
 * and SQLite's allocator through the same few functions. Allocation adds a block's usable size and
 * may lift the peak; release takes the same size off. The two counters are shared by all threads.
 * CountSqliteAllocations has to run before SQLite is initialised.
 */
#include "peak_memory.h"

#include <malloc.h>
#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace velta::bench {
namespace {

// Constant-initialised, so zero before any constructor runs (operator new is called before main);
// atomic, as threads allocate too.
std::atomic<int64_t> g_heapBytes{0};
std::atomic<int64_t> g_heapPeak{0};

void Counted(void* block) {
    if (block == nullptr) return;
    // The usable size can be read from the block again at its release, so the same amount comes
    // off; the requested size could not. A request for 20 bytes may count as 24.
    const auto size = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t bytes = g_heapBytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = g_heapPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored as much or
    // more: with bytes 500 and peak 400, a rival's 600 stops it.
    while (bytes > peak && !g_heapPeak.compare_exchange_weak(peak, bytes, std::memory_order_relaxed)) {
    }
}

void Uncounted(void* block) {
    if (block != nullptr)
        g_heapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

void* Allocate(size_t size) {
    // malloc may answer null for size 0, which operator new would take for a failure and throw.
    void* block = std::malloc(size != 0 ? size : 1);
    Counted(block);
    return block;
}

// aligned_alloc wants a size that is a multiple of the alignment.
void* AllocateAligned(size_t size, size_t alignment) {
    // Size 100 at alignment 64 becomes 163 / 64 * 64 = 128.
    void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    Counted(block);
    return block;
}

void Release(void* block) {
    // The size must be read before the free, as the block may not be touched afterwards.
    Uncounted(block);
    std::free(block);
}

void* SqliteMalloc(int size) { return Allocate(static_cast<size_t>(size)); }
void SqliteFree(void* block) { Release(block); }
void* SqliteRealloc(void* block, int size) {
    // Taken off first because realloc may free the old block. When it fails, the old block is
    // still held and is counted back in.
    Uncounted(block);
    void* moved = std::realloc(block, static_cast<size_t>(size));
    Counted(moved != nullptr ? moved : block);
    return moved;
}
int SqliteSize(void* block) { return static_cast<int>(malloc_usable_size(block)); }
// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
int SqliteRoundup(int size) { return (size + 7) & ~7; }
int SqliteInit(void*) { return SQLITE_OK; }
void SqliteShutdown(void*) {}

}  // namespace

void CountSqliteAllocations() {
    static const sqlite3_mem_methods methods = {SqliteMalloc,  SqliteFree, SqliteRealloc,  SqliteSize,
                                                SqliteRoundup, SqliteInit, SqliteShutdown, nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK)
        throw std::runtime_error("SQLite refuses the counting allocator: it is in use already");
}

int64_t HeapBytes() { return g_heapBytes.load(); }
int64_t HeapPeakBytes() { return g_heapPeak.load(); }
// Starting from the current level instead of zero keeps blocks already held out of the measured
// rise.
void ResetHeapPeak() { g_heapPeak.store(g_heapBytes.load()); }

}  // namespace velta::bench

// The replaced global allocation functions; each form throws or answers null as the standard's does.
void* operator new(size_t size) {
    if (void* block = velta::bench::Allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, std::align_val_t alignment) {
    if (void* block = velta::bench::AllocateAligned(size, static_cast<size_t>(alignment))) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return velta::bench::Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return velta::bench::Allocate(size); }
// The delete forms can ignore their size and alignment arguments, since the size comes from the
// block itself and free also takes blocks from aligned_alloc.
void operator delete(void* block) noexcept { velta::bench::Release(block); }
void operator delete[](void* block) noexcept { velta::bench::Release(block); }
void operator delete(void* block, size_t) noexcept { velta::bench::Release(block); }
void operator delete[](void* block, size_t) noexcept { velta::bench::Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { velta::bench::Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { velta::bench::Release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { velta::bench::Release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { velta::bench::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { velta::bench::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { velta::bench::Release(block); }

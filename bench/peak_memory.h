// How far the program's heap rises above its level during some work. Every allocation is counted
// as it is made and freed: operator new and delete are replaced, and SQLite allocates through
// counting functions set up before its first use. The resident set cannot serve: memory freed by
// earlier work stays resident and hides what the work takes again.
#pragma once

#include <cstdint>

namespace velta::bench {

// Sets SQLite's allocator; before anything else uses SQLite. Throws when SQLite refuses it.
void CountSqliteAllocations();

int64_t HeapBytes();
// The most the heap has held since the last ResetHeapPeak.
int64_t HeapPeakBytes();
void ResetHeapPeak();

// The rise of the heap's peak above its level as `work` starts, in KiB rounded up.
template <class Work>
int64_t PeakGrowthKib(Work work) {
    ResetHeapPeak();
    const int64_t before = HeapBytes();
    work();
    return (HeapPeakBytes() - before + 1023) / 1024;
}

}  // namespace velta::bench

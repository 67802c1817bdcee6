// Which process holds a record lock, told apart from a later process that got the same pid.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace velta::storage {

// The start time of a live process (clock ticks since boot); 0 for a process that has ended,
// including one that is only waiting to be reaped.
uint64_t ProcessStartTime(pid_t pid);

}  // namespace velta::storage

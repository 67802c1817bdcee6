// A second station in a child process that holds a record lock of a Tervane table until told.
#pragma once

#include <cstdint>

#include "child_process.h"
#include "core/host.h"

namespace velta::test {

enum Station2Signal : int64_t { kSeeded = 1, kLocked = 2, kRelease = 3 };

// Waits for kSeeded, locks the KshDet record as station 2, answers kLocked (0 when the lock failed)
// and holds it until kRelease.
int HoldRowAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t record);

}  // namespace velta::test

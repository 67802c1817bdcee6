// The export entries of the budget windows' routines, which the test module's list takes in.
#pragma once

#include <algorithm>
#include <array>

#include "velta/abi/proc.h"
#include "windows_routines_exports.h"

namespace velta::test_quilmar {

inline constexpr size_t kWindowsExportCount = 11;
std::array<ExportEntry, kWindowsExportCount> WindowsExports();

// The module's own entries, then the windows' routines, then the terminating empty entry.
template <size_t N>
std::array<ExportEntry, N + kWindowsExportCount + 1> WithWindowsExports(const std::array<ExportEntry, N>& own) {
    std::array<ExportEntry, N + kWindowsExportCount + 1> all{};
    const std::array<ExportEntry, kWindowsExportCount> windows = WindowsExports();
    std::copy(own.begin(), own.end(), all.begin());
    std::copy(windows.begin(), windows.end(), all.begin() + N);
    return all;
}

}  // namespace velta::test_quilmar

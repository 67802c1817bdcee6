// The answers of the exports besides the COM statuses of the setup facade (velta/abi/com.h).
#pragma once

namespace velta::penrook {

inline constexpr int kDone = 0;
inline constexpr int kLoginRefused = -1;
inline constexpr int kCancelled = 1001;
inline constexpr int kMissingOrNotCreated = 1002;

// Runs an export's work; an exception answers the failure code instead of leaving the library.
template <typename Result, typename Work>
Result Guarded(Result failure, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

}  // namespace velta::penrook

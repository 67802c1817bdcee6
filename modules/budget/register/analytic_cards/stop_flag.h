// An engine's own stop signal: set while the engine waits for its pending deletions to end, reset
// when it switches cards. The waits between checks go through a waiter that tests make instant.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace velta::budget::analytic_cards {

class StopFlag {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // True when the flag is set before the interval ends.
    bool WaitFor(std::chrono::milliseconds interval);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

using Waiter = std::function<void(std::chrono::milliseconds)>;
// The waiter of every engine; none restores the real sleep.
void SetWaiter(Waiter waiter);
void Wait(std::chrono::milliseconds interval);

}  // namespace velta::budget::analytic_cards

/*
 * Holds a flag that one thread sets while others check it or wait on it, and a replaceable pause
 * that sleeps when no waiter is given. The mutex guards the flag, and setting it wakes the waiting
 * threads early.
 */
#include "stop_flag.h"

#include <thread>
#include <utility>

namespace velta::budget::analytic_cards {
namespace {

Waiter& CurrentWaiter() {
    static Waiter waiter;
    return waiter;
}

}  // namespace

void StopFlag::Set() {
    {
        const std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void StopFlag::Reset() {
    const std::lock_guard lock(mutex_);
    set_ = false;
}

bool StopFlag::IsSet() const {
    const std::lock_guard lock(mutex_);
    return set_;
}

bool StopFlag::WaitFor(std::chrono::milliseconds interval) {
    std::unique_lock lock(mutex_);
    // The predicate makes an already set flag answer at once and ignores wake-ups without a set.
    return changed_.wait_for(lock, interval, [this] { return set_; });
}

void SetWaiter(Waiter waiter) { CurrentWaiter() = std::move(waiter); }

void Wait(std::chrono::milliseconds interval) {
    if (CurrentWaiter())
        CurrentWaiter()(interval);
    else
        std::this_thread::sleep_for(interval);
}

}  // namespace velta::budget::analytic_cards

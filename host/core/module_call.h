// Calls from the host into module code. A module's call may keep work open that must end once
// control is back in the host (a table scan holds a read snapshot, which stops WAL checkpoints):
// the services register what ends it, and the outermost guard runs that as it ends.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace velta::host {

class Host;

class ModuleCalls {
public:
    // True while the host is inside a call into a module.
    bool Inside() const { return depth_ > 0; }
    // `back` runs whenever control returns to the host from the outermost call; `owner` names the
    // registration for Forget.
    void OnBackInHost(const void* owner, std::function<void()> back);
    void Forget(const void* owner);

private:
    friend class ModuleCall;
    struct Registration {
        const void* owner;
        std::function<void()> back;
    };

    unsigned depth_ = 0;
    std::vector<Registration> registrations_;
};

// Put around every place the host calls a module's function.
class ModuleCall {
public:
    explicit ModuleCall(Host& host);
    ~ModuleCall();
    ModuleCall(const ModuleCall&) = delete;
    ModuleCall& operator=(const ModuleCall&) = delete;

private:
    ModuleCalls& calls_;
};

}  // namespace velta::host

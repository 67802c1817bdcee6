/*
 * Counts open guards in one depth shared through the host, so nested calls run the registered
 * callbacks once, in registration order, when the outermost guard ends.
 */
#include "module_call.h"

#include "host.h"

namespace velta::host {

void ModuleCalls::OnBackInHost(const void* owner, std::function<void()> back) {
    registrations_.push_back({owner, std::move(back)});
}

void ModuleCalls::Forget(const void* owner) {
    std::erase_if(registrations_, [owner](const Registration& r) { return r.owner == owner; });
}

ModuleCall::ModuleCall(Host& host) : calls_(host.moduleCalls()) { ++calls_.depth_; }

ModuleCall::~ModuleCall() {
    // The count drops first, so Inside() is already false while the callbacks run.
    if (--calls_.depth_ > 0) return;
    for (const auto& registration : calls_.registrations_) registration.back();
}

}  // namespace velta::host

#include "host.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "kernel/kernel.h"
#include "linker.h"
#include "loader.h"
#include "platform/platform.h"
#include "system/system_layer.h"

namespace velta::host {

namespace {

Host* g_current;

std::filesystem::path OrDefault(const std::filesystem::path& path, const char* sibling) {
    return path.empty() ? ExecutableDirectory() / ".." / sibling : path;
}

}  // namespace

std::filesystem::path ExecutableDirectory() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

Host::Host(HostConfig config) : config_(std::move(config)), sharedText_(new char[kSharedTextSize]()) {
    if (g_current != nullptr) throw std::logic_error("a process has one host");
    g_current = this;
    config_.moduleDir = OrDefault(config_.moduleDir, "modules");
    config_.platformDir = OrDefault(config_.platformDir, "platform");
    std::filesystem::create_directories(config_.dataRoot);

    systemInfo_.user = config_.user;
    systemInfo_.firm = config_.firm;
    systemInfo_.flags = config_.debug ? kSystemFlagDebug : 0;
    systemInfo_.sharedText = sharedText_.get();
    systemInfo_.serverType = 1;
    systemInfo_.developer = config_.developer ? 1 : 0;
    systemInfo_.language = config_.language;
    systemInfo_.site = config_.site;
    systemInfo_.station = config_.station;

    system_ = std::make_unique<SystemLayer>(*this);
    platform_ = std::make_unique<Platform>(*this);
    linker_ = std::make_unique<Linker>(*this);
    loader_ = std::make_unique<Loader>(*this);
    kernel_ = std::make_unique<Kernel>(*this);
    system_->LoadPlatformEnvironment();
}

Host::~Host() {
    loader_->UnloadAll();
    kernel_.reset();
    loader_.reset();
    linker_.reset();
    platform_.reset();
    system_.reset();
    g_current = nullptr;
}

Host* Host::Current() { return g_current; }

void Host::SetEcho(std::function<void(std::string_view)> echo) {
    echoing_ = static_cast<bool>(echo);
    transcript_.SetEcho(std::move(echo));
}

void Host::Terminate(int code) {
    transcript_.Note("terminated with exit code " + std::to_string(code));
    if (terminateHook_) terminateHook_(code);
    if (!echoing_) std::fputs(transcript_.Render().c_str(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

}  // namespace velta::host

/*
 * Holds the process's one host pointer and ends the process on request, leaving the transcript on
 * standard error.
 */
#include "host.h"

#include <unistd.h>

#include <cstdio>

namespace velta::host {

Host* Host::current_ = nullptr;

std::filesystem::path ExecutableDirectory() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

Host* Host::Current() { return current_; }

void Host::SetEcho(std::function<void(const Transcript::Entry&)> echo) {
    // Tested before the move, which leaves echo's content unspecified.
    echoing_ = static_cast<bool>(echo);
    transcript_.SetEcho(std::move(echo));
}

void Host::Terminate(int code) {
    transcript_.Note("terminated with exit code " + std::to_string(code));
    if (terminateHook_) terminateHook_(code);
    if (!echoing_) std::fputs(transcript_.Render().c_str(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit runs no destructors and flushes no stdio buffers, hence the flushes above.
    _exit(code);
}

}  // namespace velta::host

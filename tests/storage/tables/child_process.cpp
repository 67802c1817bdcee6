/*
 * Forks a child and passes 64-bit values between it and the parent over two pipes, one for each
 * direction. The constructor splits the pipe ends between the sides and runs the body in the
 * child, while the parent goes on with its own Channel.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace velta::storage::testing {

void Channel::Send(int64_t value) const {
    if (write(writeFd_, &value, sizeof value) != sizeof value) throw std::runtime_error("pipe closed");
}

int64_t Channel::Receive() const {
    int64_t value = 0;
    if (read(readFd_, &value, sizeof value) != sizeof value) throw std::runtime_error("pipe closed");
    return value;
}

ChildProcess::ChildProcess(const std::function<int(const Channel&)>& body) {
    int up[2];
    int down[2];
    if (pipe(up) != 0 || pipe(down) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
        close(up[0]);
        // If the child kept this write end, its own copy would hold the pipe open and Receive
        // would never notice that the parent had gone.
        close(down[1]);
        // Stays the exit code when the body throws.
        int code = 99;
        try {
            code = body(Channel(down[0], up[1]));
        } catch (...) {
        }
        _exit(code);
    }
    close(up[1]);
    close(down[0]);
    fromChild_ = up[0];
    toChild_ = down[1];
    parentSide_ = Channel(fromChild_, toChild_);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        Kill();
        Wait();
    }
    close(fromChild_);
    close(toChild_);
}

void ChildProcess::Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the process number may be reused, so clearing it keeps a later Kill from
    // hitting a stranger.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int64_t RaceStations(const std::vector<std::unique_ptr<ChildProcess>>& stations) {
    for (auto& station : stations) station->channel().Send(1);
    for (auto& station : stations)
        if (station->channel().Receive() != -1) throw std::runtime_error("a station did not reach its meeting point");
    for (auto& station : stations) station->channel().Send(1);
    int64_t answers = 0;
    for (auto& station : stations) answers += station->channel().Receive();
    return answers;
}

}  // namespace velta::storage::testing

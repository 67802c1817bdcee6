// A forked child that talks to the test over two pipes. The child runs its body and ends with
// _exit, so nothing of the parent's (gtest, open catalogues) is torn down twice. Fork before the
// parent opens any database: a child must not inherit SQLite's state.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velta::storage::testing {

class Channel {
public:
    Channel(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
    void Send(int64_t value) const;
    // Fails the calling test (or ends a child) when the other side has gone.
    int64_t Receive() const;

private:
    int readFd_;
    int writeFd_;
};

class ChildProcess {
public:
    // The body's answer is the child's exit code.
    explicit ChildProcess(const std::function<int(const Channel&)>& body);
    ~ChildProcess();

    const Channel& channel() const { return parentSide_; }
    void Kill();
    // The exit code, or -1 when the child did not exit normally.
    int Wait();

private:
    pid_t pid_ = -1;
    int fromChild_ = -1;
    int toChild_ = -1;
    Channel parentSide_{-1, -1};
};

// One round of a race: every station is told to start and answers -1 at its meeting point; once
// all are there they are let go at once. The sum of their answers; throws when a station answered
// otherwise at its meeting point.
int64_t RaceStations(const std::vector<std::unique_ptr<ChildProcess>>& stations);

}  // namespace velta::storage::testing

// The exchange files on disk. A file read must be a regular file of at most 2 GiB, the most a dBASE file
// may hold (a text file is read whole): a device, a pipe or a folder is refused before it is read. A file
// written is made new under a private name in the target's folder, for the owner and group only, and takes
// the target's name only once every byte of it is written, synced and closed: a failure leaves no part of it,
// and whatever the target's name was before (a file, a symbolic link) is replaced, never written through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace velta::exchange {

constexpr int64_t kMaxFileBytes = (int64_t{1} << 31) - 1;

// A descriptor open for reading and the file's size; -1 and why when the file cannot be opened or is
// not one an exchange reads.
int OpenForReading(const std::string& path, int64_t& size, std::string& error);

class OutputFile {
public:
    // The file being written for `target`; null and why when it cannot be made.
    static std::unique_ptr<OutputFile> Create(const std::string& target, std::string& error);
    // A file not finished goes.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const { return fd_; }
    // The bytes at the current position; false, and the file is failed, when they could not all be written.
    bool Write(const void* data, size_t size);
    // Marks the file failed: it will not take the target's name.
    void Fail(const std::string& why);
    bool failed() const { return !failure_.empty(); }
    // Synced, closed and given the target's name; false and why, the file gone, when the file failed
    // before or any of those steps fails.
    bool Finish(std::string& error);

private:
    OutputFile(int fd, std::string path, std::string target)
        : fd_(fd), path_(std::move(path)), target_(std::move(target)) {}
    void Remove();

    int fd_;
    std::string path_;    // the private name
    std::string target_;  // the name it takes when finished
    std::string failure_;
};

}  // namespace velta::exchange

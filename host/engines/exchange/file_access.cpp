/*
 * Opens regular files for reading and builds new ones under a private name that Finish renames to
 * the target. An OutputFile is created, written to and then finished; its first failure is kept,
 * stops later writes and makes Finish remove the file. A descriptor of 0 or more is still to be
 * closed and a path that is not empty is still to be removed, which is what the destructor goes
 * by.
 */
#include "file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velta::exchange {

namespace {

// The data files' cap, less what the umask takes away.
constexpr mode_t kFileMode = 0660;

std::string SystemError(int code) { return std::strerror(code); }

// "<folder>/.<name>.<pid>.<n>": hidden beside the target, so a listing of exports never shows a part.
std::string PrivateName(const std::string& target, unsigned attempt) {
    const size_t slash = target.find_last_of('/');
    // The slash stays with the folder: "/out/a.dbf" in process 412 gives "/out/.a.dbf.412.0". The
    // name must lie in the target's folder because a rename cannot cross file systems.
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
}

}  // namespace

int OpenForReading(const std::string& path, int64_t& size, std::string& error) {
    // Without blocking, so a pipe does not wait for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be opened: " + SystemError(errno);
        return -1;
    }
    struct stat status {};
    // Asked of the descriptor, not the path, so the answer holds for the file that will be read
    // even if the path changes meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "is not a regular file";
    } else if (status.st_size > kMaxFileBytes) {
        error = "is larger than an exchange file may be (" + std::to_string(kMaxFileBytes) + " bytes)";
    } else if (::fcntl(fd, F_SETFL, 0) != 0) {
        error = "cannot be opened: " + SystemError(errno);
    } else {
        // The F_SETFL of 0 has just cleared O_NONBLOCK, which was wanted for the open alone.
        size = status.st_size;
        return fd;
    }
    ::close(fd);
    return -1;
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& target, std::string& error) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string path = PrivateName(target, attempt);
        // O_EXCL: a name taken meanwhile, a symbolic link included, is never opened.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (fd >= 0) return std::unique_ptr<OutputFile>(new OutputFile(fd, std::move(path), target));
        // Only a taken name is worth another attempt; other errors end the search at once.
        if (errno != EEXIST) {
            error = "cannot be created: " + SystemError(errno);
            return nullptr;
        }
    }
    error = "cannot be created: no free private name beside it";
    return nullptr;
}

OutputFile::~OutputFile() { Remove(); }

// Each step marks its member as done, so a second call does nothing: the destructor still runs
// after a failed Finish has called this.
void OutputFile::Remove() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

bool OutputFile::Write(const void* data, size_t size) {
    if (failed()) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        // A write may take fewer bytes than asked, and the loop goes on with the rest. A result of
        // 0 sets no errno, so it is reported as a full disk.
        if (written <= 0) {
            Fail("cannot be written: " + SystemError(written < 0 ? errno : ENOSPC));
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void OutputFile::Fail(const std::string& why) {
    // The first reason stays. It must not be empty, since failed() goes by this text.
    if (failure_.empty()) failure_ = why;
}

bool OutputFile::Finish(std::string& error) {
    // Synced before the rename, so the target's name is not given to data that may not have
    // reached the disk.
    if (!failed() && ::fsync(fd_) != 0) Fail("cannot be written: " + SystemError(errno));
    if (!failed()) {
        const int fd = fd_;
        // Cleared before the close, so that Remove does not close the same number again when the
        // close fails.
        fd_ = -1;
        if (::close(fd) != 0) Fail("cannot be written: " + SystemError(errno));
    }
    if (!failed() && ::rename(path_.c_str(), target_.c_str()) != 0) Fail("cannot take its name: " + SystemError(errno));
    if (failed()) {
        error = failure_;
        Remove();
        return false;
    }
    // The private name is gone after the rename; clearing it leaves the destructor nothing to
    // unlink.
    path_.clear();
    return true;
}

}  // namespace velta::exchange

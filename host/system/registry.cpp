// The registry, as far as the product uses it: the user's counters, raised under an exclusive lock
// of the store's file so two processes never get the same number, and the machine's text values.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "system_layer.h"

namespace velta::host {

namespace {

std::filesystem::path UserRegistryFile() {
    // An empty variable counts as unset. Without HOME the store is /tmp/.config/velta/registry.
    if (const char* moved = std::getenv("VELTA_REGISTRY"); moved != nullptr && *moved != '\0') return moved;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/tmp") / ".config" / "velta" / "registry";
}

std::filesystem::path MachineRegistryFile() {
    const char* moved = std::getenv("VELTA_MACHINE_REGISTRY");
    return moved != nullptr && *moved != '\0' ? moved : "/etc/velta/registry";
}

// Closes the store on every way out (which also drops its lock).
struct Store {
    int fd;
    ~Store() {
        if (fd >= 0) close(fd);
    }
};

bool ReadAll(int fd, std::string& text) {
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) != 0;) {
        // An error must not pass for the end of the file: the caller rewrites the store from this
        // text, and entries not read would be lost.
        if (got < 0) return false;
        text.append(chunk, static_cast<size_t>(got));
    }
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    // Reading left the offset at the end; without the seek, the new text would follow a gap of
    // zero bytes.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    for (size_t done = 0; done < text.size();) {
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return fsync(fd) == 0;
}

}  // namespace

// Reads the store, changes one entry and writes it back, all under one lock. With base 100, the
// first call for a name gives 100 and the next 101.
bool RaiseUserCounter(const char* key, const char* name, uint32_t base, uint32_t* value) {
    if (key == nullptr || name == nullptr || value == nullptr) return false;
    const std::filesystem::path file = UserRegistryFile();
    std::error_code ignored;
    // The error can be ignored because the open below fails if the directory is not there.
    std::filesystem::create_directories(file.parent_path(), ignored);
    Store store{open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
    std::string text;
    // Waits for another holder of the lock; reading before having it could yield a number already
    // given out.
    if (store.fd < 0 || flock(store.fd, LOCK_EX) != 0 || !ReadAll(store.fd, text)) return false;
    // The closing "=" keeps a name from matching a longer one that starts with it.
    const std::string entry = std::string(key) + "\\" + name + "=";
    std::istringstream lines(text);
    std::string kept;
    uint32_t raised = base;
    for (std::string line; std::getline(lines, line);) {
        // Matching lines are left out of the kept text and one new line is appended, so duplicates
        // merge and the last one's number counts.
        if (line.rfind(entry, 0) == 0) {
            raised = static_cast<uint32_t>(std::strtoul(line.c_str() + entry.size(), nullptr, 10)) + 1;
        } else {
            kept += line + "\n";
        }
    }
    // The number is handed out only once it is stored, so a failed write gives the caller none.
    if (!WriteAll(store.fd, kept + entry + std::to_string(raised) + "\n")) return false;
    *value = raised;
    return true;
}

// Unlike the counter, the first matching line wins. The output stays untouched when nothing
// matches.
bool ReadMachineValue(const char* key, const char* name, char* out, uint32_t size) {
    if (key == nullptr || name == nullptr || out == nullptr || size == 0) return false;
    std::ifstream store(MachineRegistryFile());
    const std::string entry = std::string(key) + "\\" + name + "=";
    for (std::string line; std::getline(store, line);) {
        if (line.rfind(entry, 0) != 0) continue;
        // Leaves room for the ending zero: with size 4, the value "12345" comes out as "123".
        const std::string value = line.substr(entry.size(), size - 1);
        std::memcpy(out, value.c_str(), value.size() + 1);
        return true;
    }
    return false;
}

}  // namespace velta::host

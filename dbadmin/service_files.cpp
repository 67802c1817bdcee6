/*
 * Small file and numbering helpers: port numbers from a stored counter, names made from GUIDs, a
 * four-byte number file and the tidying of a section-based server list. DeleteEmptySections holds
 * its lock while it reads the list, strips it with WithoutEmptySections, writes it back if it
 * shrank and passes the kept text to NextServerId.
 */
#include "service_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "text_case.h"
#include "velta/system_access.h"

namespace velta::penrook {

namespace {

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Gives up the descriptor before closing it, so the destructor does not close the same number
    // again; the result lets a writer report an error that appears only at close.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

// write may take only part of the data, so the loop goes on from the first byte not yet written.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

int CreatePort(bool server) {
    const SystemApi* system = rt::Sys();
    uint32_t port = 0;
    if (system == nullptr || system->RaiseUserCounter == nullptr ||
        !system->RaiseUserCounter("SOFTWARE\\VELTA\\RPC_MANAGER", server ? "PORTSRV" : "PORTBRK",
                                  server ? 50000 : 55000, &port)) {
        return 0;
    }
    return static_cast<int>(port);
}

std::string NewGuidName() {
    uuid_t guid;
    uuid_generate(guid);
    // The bytes are joined high byte first, so the name does not depend on the machine's byte
    // order.
    uint32_t first = static_cast<uint32_t>(guid[0]) << 24 | static_cast<uint32_t>(guid[1]) << 16 |
                     static_cast<uint32_t>(guid[2]) << 8 | guid[3];
    int second = guid[4] << 8 | guid[5];
    char name[32];
    std::snprintf(name, sizeof name, "VELTA%u_%d", first, second);
    return name;
}

bool WriteNumberFile(uint32_t number, const std::string& path) {
    Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) return false;
    // Shifts fix the order on every machine: 0x01020304 is stored as 04 03 02 01.
    const char bytes[4] = {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8 & 0xFF),
                           static_cast<char>(number >> 16 & 0xFF), static_cast<char>(number >> 24 & 0xFF)};
    return WriteAll(file.get(), bytes, sizeof bytes) && file.Close();
}

std::string WithoutEmptySections(std::string text) {
    std::string::size_type sectionStart = std::string::npos;
    bool inHeader = false;
    bool empty = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '[' && !inHeader) {
            if (sectionStart != std::string::npos && empty) {
                text.erase(sectionStart, i - sectionStart);
                // The erase moved this "[" down to sectionStart, so the scan goes on from there:
                // in "[A]\r\n[B]\nx=1" the "[" at 5 moves to 0, leaving "[B]\nx=1".
                i = sectionStart;
            }
            sectionStart = i;
            inHeader = true;
            empty = false;
        } else if (inHeader) {
            if (c == ']') {
                inHeader = false;
                empty = true;
            }
        } else if (c != '\r' && c != '\n') {
            // Blanks and tabs count as content too, so a section holding only a space is kept.
            empty = false;
        }
    }
    return text;
}

int NextServerId(const std::string& text) {
    static constexpr std::string_view kKey = "SERVERID";
    long largest = 0;
    bool found = false;
    for (size_t at = FindNoCase(text, kKey); at != std::string::npos; at = FindNoCase(text, kKey, at + 1)) {
        size_t number = at + kKey.size() + 1;
        long value = number < text.size() ? std::strtol(text.c_str() + number, nullptr, 10) : 0;
        // The first value replaces the initial 0, so a list with only -5 gives -4, not 1.
        largest = found ? std::max(largest, value) : value;
        found = true;
    }
    // The upper bound leaves room for the added 1, so the result stays within a 32-bit int.
    return found ? static_cast<int>(std::clamp(largest, -0x7FFFFFFFL, 0x7FFFFFFEL)) + 1 : 1;
}

int DeleteEmptySections(const std::string& path) {
    Descriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    // The lock is not waited for: if another holder has the file, the answer is 0 at once. Closing
    // the descriptor releases it.
    if (file.get() < 0 || flock(file.get(), LOCK_EX | LOCK_NB) != 0) return 0;
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(file.get(), chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(got));
    std::string kept = WithoutEmptySections(text);
    if (kept.size() < text.size()) {
        if (ftruncate(file.get(), static_cast<off_t>(kept.size())) != 0 || lseek(file.get(), 0, SEEK_SET) != 0 ||
            !WriteAll(file.get(), kept.data(), kept.size())) {
            return 0;
        }
    }
    return NextServerId(kept);
}

}  // namespace velta::penrook

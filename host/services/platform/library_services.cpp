// The platform's memory, mode switch and catalogue alias service.
#include <fnmatch.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/host.h"
#include "objects.h"
#include "platform.h"

namespace velta::host {

namespace {

// Shared by the objects here that offer one interface: own or the unknown interface yields the
// object itself, any other id a null and E_NOINTERFACE.
template <class I>
HRESULT Own(I* self, const Guid& own, const Guid& iid, void** out) {
    if (iid == own || iid == IID_IMeroUnknown) return Hand(self, out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

// A text file read line by line. It is opened in binary mode, so line ends arrive as they are
// stored and ReadLine deals with them.
class TextFileObject final : public OwnedObject<IMeroTextFile> {
public:
    explicit TextFileObject(const std::string& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    HRESULT QueryInterface(const Guid& iid, void** out) override { return Own(this, IID_IMeroTextFile, iid, out); }
    int ReadLine(char* buffer, size_t size, size_t* length) override {
        std::string line;
        if (!std::getline(in_, line)) return 0;
        // getline removes only the line feed; a file with CR LF line ends would otherwise leave a
        // carriage return on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (buffer != nullptr && size > 0) {
            // One byte is kept for the terminator: with size 8, a line of 10 bytes gives 7. The
            // remaining 3 are dropped, since the next call reads the next line.
            const size_t kept = std::min(line.size(), size - 1);
            std::memcpy(buffer, line.data(), kept);
            buffer[kept] = '\0';
            if (length != nullptr) *length = kept;
        }
        return 1;
    }

private:
    std::ifstream in_;
};

}  // namespace

HRESULT MemoryObject::QueryInterface(const Guid& iid, void** out) { return Own(this, IID_IMeroMemory, iid, out); }

void* MemoryObject::Alloc(size_t size) {
    // A request for 0 bytes still gets a block of its own, because malloc(0) may return null,
    // which a caller would take for a failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    std::lock_guard lock(mutex_);
    blocks_.insert(block);
    return block;
}

// Only a block still in the set is freed. A pointer from another allocator, or one already given
// back, is ignored.
void MemoryObject::Free(void* block) {
    if (block == nullptr) return;
    std::lock_guard lock(mutex_);
    if (blocks_.erase(block) == 1) std::free(block);
}

size_t MemoryObject::LiveBlocks() const {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

HRESULT ModeSwitchObject::QueryInterface(const Guid& iid, void** out) {
    return Own(this, IID_IMeroModeSwitch, iid, out);
}

// Answers the mode that was on before. The exchange reads and writes in one step, so of two
// threads switching at once each gets the value it really replaced.
int ModeSwitchObject::Switch(int on) {
    platform_.host().transcript().Call("core.ModeSwitch " + std::to_string(on != 0 ? 1 : 0));
    return on_.exchange(on != 0 ? 1 : 0);
}

HRESULT AliasServiceObject::QueryInterface(const Guid& iid, void** out) {
    return Own(this, IID_IMeroAliasService, iid, out);
}

int AliasServiceObject::SetAlias(const char* alias, const char* directory) {
    if (alias == nullptr || directory == nullptr) return 0;
    std::lock_guard lock(mutex_);
    aliases_[alias] = directory;
    return 1;
}

// With alias DATA set to /srv/d, "DATA:sub\a.txt" becomes "/srv/d\sub\a.txt" and, after the last
// loop, "/srv/d/sub/a.txt". If the part before the first colon is no alias, the text keeps it and
// only its backslashes change.
std::string AliasServiceObject::Resolve(const char* path) {
    std::string text = path != nullptr ? path : "";
    if (const size_t colon = text.find(':'); colon != std::string::npos) {
        std::lock_guard lock(mutex_);
        if (auto it = aliases_.find(text.substr(0, colon)); it != aliases_.end())
            text = it->second + "\\" + text.substr(colon + 1);
    }
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// The last component is a pattern, so the folder is searched instead of asking for one file:
// "REP*.TXT" finds "report1.txt". Only regular files count.
int AliasServiceObject::FileExists(const char* path) {
    const std::filesystem::path real = Resolve(path);
    // With an error code, a folder that cannot be opened gives an empty loop and the answer 0
    // instead of an exception.
    std::error_code error;
    const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) &&
            fnmatch(real.filename().c_str(), entry.path().filename().c_str(), FNM_CASEFOLD) == 0)
            return 1;
    }
    return 0;
}

// A path too long for the buffer is cut to size - 1 bytes and still answers 1.
int AliasServiceObject::RealPath(char* out, size_t size, const char* path) {
    if (out == nullptr || size == 0 || path == nullptr) return 0;
    const std::string real = Resolve(path);
    const size_t kept = std::min(real.size(), size - 1);
    std::memcpy(out, real.data(), kept);
    out[kept] = '\0';
    return 1;
}

// The open file passes to the caller, who releases it. If it cannot be opened, the object is
// released here and the caller gets null and 0.
int AliasServiceObject::OpenTextFile(const char* path, int, IMeroTextFile** out) {
    if (out == nullptr) return 0;
    auto* file = new TextFileObject(Resolve(path));
    if (!file->IsOpen()) {
        file->Release();
        *out = nullptr;
        return 0;
    }
    *out = file;
    return 1;
}

}  // namespace velta::host

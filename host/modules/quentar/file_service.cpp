/*
 * Binds QUENTAR's file and directory procedures to stdio and POSIX calls. QueueFileChoice fills a
 * queue that Select drains, oldest first; the caller can pass the chosen path to OpenCreate, which
 * wraps the open stream in an OpenFile. Proc, Size and Seek then share that stream's position
 * until Release closes it. The path and directory procedures keep no state and answer 1 or 0.
 */
#include "file_service.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <utility>

#include "core/host.h"
#include "core/linker.h"
#include "values/text.h"
#include "velta/abi/procs/quentar.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

// One host runs at a time; its registration empties the queue.
std::deque<std::string>& Choices() {
    static std::deque<std::string> choices;
    return choices;
}

bool TakeChoice(std::string& path) {
    if (Choices().empty()) {
        Host::Current()->transcript().Note("QUENTAR s_File_Select_: no file queued, the selection is cancelled");
        return false;
    }
    path = std::move(Choices().front());
    Choices().pop_front();
    return true;
}

// Owns its stream. The private destructor leaves Release as the one way to end the object, so it
// cannot be deleted with the stream still open.
class OpenFile final : public quentar::IQuentarFile {
public:
    explicit OpenFile(std::FILE* file) : file_(file) {}
    int64_t Size() override {
        const long position = std::ftell(file_);
        std::fseek(file_, 0, SEEK_END);
        const long size = std::ftell(file_);
        std::fseek(file_, position, SEEK_SET);
        return size;
    }
    int64_t Seek(int64_t position) override {
        return std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0 ? position : -1;
    }
    void Release() override {
        std::fclose(file_);
        delete this;
    }
    std::FILE* file() { return file_; }

private:
    ~OpenFile() = default;
    std::FILE* file_;
};

int Select(char* path, int, int length, int, int) {
    std::string chosen;
    // The arguments are tested before TakeChoice runs, so a refused call leaves the queue
    // untouched.
    if (path == nullptr || length <= 0 || !TakeChoice(chosen)) return 0;
    // Length counts characters without the terminator: 80 means a buffer of 81 bytes.
    values::CopyToBuffer(path, static_cast<size_t>(length) + 1, chosen);
    return 1;
}

// Mode r+b needs an existing file and keeps its content; a missing one gives null and a note. The
// caller owns the returned object and ends it with Release.
quentar::IQuentarFile* OpenCreate(const char* path, uint32_t, int) {
    std::FILE* file = path != nullptr ? std::fopen(path, "r+b") : nullptr;
    if (file == nullptr) {
        Host::Current()->transcript().Note(std::string("QUENTAR s_File_OpenCreate_: ") + (path ? path : "") +
                                           " cannot be opened");
        return nullptr;
    }
    return new OpenFile(file);
}

// The file must come from OpenCreate, as the cast is unchecked. Read and write return the bytes
// moved, which may be fewer than asked, as at the end of the file.
int64_t Proc(quentar::IQuentarFile* file, int operation, void* buffer, int64_t length) {
    if (file == nullptr || length < 0) return 0;
    std::FILE* stream = static_cast<OpenFile*>(file)->file();
    const auto size = static_cast<size_t>(length);
    switch (operation) {
        case quentar::kFileRead:
            return buffer != nullptr ? static_cast<int64_t>(std::fread(buffer, 1, size, stream)) : 0;
        case quentar::kFileWrite:
            return buffer != nullptr ? static_cast<int64_t>(std::fwrite(buffer, 1, size, stream)) : 0;
        case quentar::kFileSetEnd:
            // Length is the new file size here. The flush comes first, since bytes still buffered
            // could otherwise be written after the cut and lengthen the file again.
            return std::fflush(stream) == 0 && ::ftruncate(::fileno(stream), static_cast<off_t>(length)) == 0 ? 1 : 0;
        default:
            return 0;
    }
}

// Splits "C:\DATA\plan.txt" into "C:/DATA", "plan" and "txt"; only the last dot counts. Each
// output that is not null needs kPathPartBytes of room.
int PathSplit(const char* path, char* directory, char* name, char* extension) {
    if (path == nullptr) return 0;
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::filesystem::path split(text);
    const std::string stem = split.stem().string();
    const std::string dotted = split.extension().string();
    if (directory != nullptr) values::CopyToBuffer(directory, quentar::kPathPartBytes, split.parent_path().string());
    if (name != nullptr) values::CopyToBuffer(name, quentar::kPathPartBytes, stem);
    // substr(1) would throw on an empty string, so a name without an extension takes its own
    // branch.
    if (extension != nullptr)
        values::CopyToBuffer(extension, quentar::kPathPartBytes, dotted.empty() ? "" : dotted.substr(1));
    return 1;
}

// Joins "C:\OUT", "plan" and "txt" to "C:/OUT/plan.txt"; the extension comes without its dot, as
// PathSplit gives it. An empty directory adds no slash, so the path stays relative.
int PathMerge(char* path, const char* directory, const char* name, const char* extension) {
    if (path == nullptr) return 0;
    std::string merged = directory != nullptr ? directory : "";
    std::replace(merged.begin(), merged.end(), '\\', '/');
    if (!merged.empty() && merged.back() != '/') merged += '/';
    merged += name != nullptr ? name : "";
    if (extension != nullptr && *extension != '\0') merged += std::string(".") + extension;
    values::CopyToBuffer(path, quentar::kPathPartBytes, merged);
    return 1;
}

int DirExist(const char* path) {
    struct stat status {};
    return path != nullptr && ::stat(path, &status) == 0 && S_ISDIR(status.st_mode) ? 1 : 0;
}

// Data folders are the owner's and the group's only.
int DirCreate(const char* path) { return path != nullptr && ::mkdir(path, 0770) == 0 ? 1 : 0; }

}  // namespace

void RegisterFileService(Host& host) {
    Choices().clear();
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<quentar::s_File_Select_, &Select>();
    quentar.Add<quentar::s_File_OpenCreate_, &OpenCreate>();
    quentar.Add<quentar::s_File_Proc_, &Proc>();
    quentar.Add<quentar::s_File_PathSplit_, &PathSplit>();
    quentar.Add<quentar::s_File_PathMerge_, &PathMerge>();
    quentar.Add<quentar::s_Dir_Exist_, &DirExist>();
    quentar.Add<quentar::s_Dir_Create_, &DirCreate>();
}

void QueueFileChoice(std::string path) { Choices().push_back(std::move(path)); }

size_t QueuedFileChoices() { return Choices().size(); }

}  // namespace velta::host

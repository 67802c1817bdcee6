// DBF files through shapelib. Numbers travel as the field's text (never through a double); the
// code page is the header's language-driver byte; the file is named exactly as asked, though
// shapelib gives its files the ending ".dbf": its file hooks open the asked path instead, and a
// file written is made as file_access.h says.
#include <shapefil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "code_page.h"
#include "file_access.h"
#include "record_file.h"

namespace velta::exchange {

namespace {

// The exact path of the file shapelib is opening (or the file written for it), and the last message
// it gave, for one call.
thread_local const std::string* t_path;
thread_local OutputFile* t_output;
thread_local std::string t_message;

bool IsDbfName(const char* name) {
    const size_t length = std::strlen(name);
    return length >= 4 && (std::strcmp(name + length - 4, ".dbf") == 0 || std::strcmp(name + length - 4, ".DBF") == 0);
}

void KeepMessage(const char* message) { t_message = message != nullptr ? message : ""; }
int RemoveNothing(const char*) { return 0; }
double NoNumber(const char*) { return 0; }

// Files read go through stdio. shapelib asks for "<name>.dbf" and for a code-page file beside it,
// which these files never have.
namespace reading {

// The stream with the offset it stands at: shapelib seeks before every record, and read in order the
// next record starts where the last ended, so that seek is skipped. A seek, even a stream's tell,
// costs a system call and a seek drops stdio's buffer.
struct InputFile {
    FILE* stream;
    SAOffset at = 0;
};

InputFile* Of(SAFile file) { return reinterpret_cast<InputFile*>(file); }

SAFile Open(const char* name, const char*) {
    if (t_path == nullptr || !IsDbfName(name)) return nullptr;
    int64_t size = 0;
    std::string refusal;
    const int fd = OpenForReading(*t_path, size, refusal);
    if (fd < 0) {
        t_message = refusal;
        return nullptr;
    }
    FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
        return nullptr;
    }
    return reinterpret_cast<SAFile>(new InputFile{stream});
}
SAOffset Read(void* p, SAOffset size, SAOffset count, SAFile file) {
    const size_t read = std::fread(p, size, count, Of(file)->stream);
    Of(file)->at += read * size;
    return read;
}
SAOffset Write(void*, SAOffset, SAOffset, SAFile) { return 0; }
SAOffset Seek(SAFile file, SAOffset offset, int whence) {
    InputFile& input = *Of(file);
    if (whence == SEEK_SET && offset == input.at) return 0;
    if (std::fseek(input.stream, static_cast<long>(offset), whence) != 0) return 1;
    input.at = static_cast<SAOffset>(std::ftell(input.stream));
    return 0;
}
SAOffset Tell(SAFile file) { return Of(file)->at; }
int Flush(SAFile) { return 0; }
int Close(SAFile file) {
    const int closed = std::fclose(Of(file)->stream);
    delete Of(file);
    return closed;
}

SAHooks& Hooks() {
    static SAHooks hooks = {Open, Read, Write, Seek, Tell, Flush, Close, RemoveNothing, KeepMessage, NoNumber};
    return hooks;
}

}  // namespace reading

// A file written goes straight to its descriptor, each write checked (file_access.h); the file stays
// the DBF file's until it is finished, whatever shapelib opens and closes.
namespace writing {

OutputFile* Of(SAFile file) { return reinterpret_cast<OutputFile*>(file); }

SAFile Open(const char* name, const char*) {
    if (t_output == nullptr || !IsDbfName(name)) return nullptr;
    ::lseek(t_output->descriptor(), 0, SEEK_SET);
    return reinterpret_cast<SAFile>(t_output);
}
SAOffset Read(void* p, SAOffset size, SAOffset count, SAFile file) {
    const ssize_t read = ::read(Of(file)->descriptor(), p, size * count);
    return read > 0 && size > 0 ? static_cast<SAOffset>(read) / size : 0;
}
SAOffset Write(void* p, SAOffset size, SAOffset count, SAFile file) {
    return Of(file)->Write(p, size * count) ? count : 0;
}
SAOffset Seek(SAFile file, SAOffset offset, int whence) {
    return ::lseek(Of(file)->descriptor(), static_cast<off_t>(offset), whence) < 0 ? 1 : 0;
}
SAOffset Tell(SAFile file) { return static_cast<SAOffset>(::lseek(Of(file)->descriptor(), 0, SEEK_CUR)); }
int Flush(SAFile file) { return Of(file)->failed() ? -1 : 0; }
int Close(SAFile) { return 0; }

SAHooks& Hooks() {
    static SAHooks hooks = {Open, Read, Write, Seek, Tell, Flush, Close, RemoveNothing, KeepMessage, NoNumber};
    return hooks;
}

}  // namespace writing

// Runs a shapelib call on the exact path, or on the file written for it.
template <class Call>
DBFHandle OnPath(const std::string& path, OutputFile* output, Call call) {
    t_path = &path;
    t_output = output;
    t_message.clear();
    DBFHandle handle = call();
    t_path = nullptr;
    t_output = nullptr;
    return handle;
}

std::string Reason(const std::string& fallback) { return t_message.empty() ? fallback : t_message; }

class DbfFile final : public RecordFile {
public:
    DbfFile(const Layout& layout, DBFHandle handle, CodePage page, std::vector<int> indexes,
            std::unique_ptr<OutputFile> output = nullptr)
        : layout_(layout),
          handle_(handle),
          converter_(page),
          indexes_(std::move(indexes)),
          output_(std::move(output)) {}
    ~DbfFile() override {
        if (handle_ != nullptr) DBFClose(handle_);
    }

    bool Read(Record& out, std::string& error) override;
    bool Write(const Record& record, std::string& error) override;
    bool Close(std::string& error) override;

private:
    const Layout layout_;
    DBFHandle handle_;
    CodePageConverter converter_;
    std::vector<int> indexes_;            // the file's field of each column
    std::unique_ptr<OutputFile> output_;  // null for a file read
    int next_ = 0;
};

bool DbfFile::Read(Record& out, std::string& error) {
    const int count = DBFGetRecordCount(handle_);
    while (next_ < count && DBFIsRecordDeleted(handle_, next_)) ++next_;
    if (next_ >= count) return false;
    const int record = next_++;
    // The caller's record keeps its texts' storage from one record to the next.
    out.resize(layout_.columns.size());
    for (size_t i = 0; i < out.size(); ++i) {
        t_message.clear();
        // One buffer serves every read: the text is copied before the next one.
        const char* raw = DBFReadStringAttribute(handle_, record, indexes_[i]);
        std::string why;
        if (raw == nullptr || !RecordValue(converter_, raw, out[i], why)) {
            next_ = count;
            return Refuse(static_cast<size_t>(record) + 1, layout_.columns[i].name,
                          raw == nullptr ? Reason("cannot be read") : why, error);
        }
    }
    return true;
}

bool DbfFile::Write(const Record& record, std::string& error) {
    if (output_ == nullptr) {
        error = kReadOnly;
        return false;
    }
    std::vector<std::string> texts(layout_.columns.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!FileValue(layout_.columns[i], converter_, record[i], true, texts[i], error)) {
            output_->Fail(error);
            return false;
        }
    }
    const int row = DBFGetRecordCount(handle_);
    for (size_t i = 0; i < texts.size(); ++i) {
        t_message.clear();
        if (!DBFWriteAttributeDirectly(handle_, row, static_cast<int>(i), texts[i].data()) || output_->failed()) {
            error = "record " + std::to_string(row + 1) + ": " + Reason("cannot be written");
            output_->Fail(error);
            return false;
        }
    }
    return true;
}

bool DbfFile::Close(std::string& error) {
    t_message.clear();
    DBFClose(handle_);
    handle_ = nullptr;
    if (output_ == nullptr) return true;
    if (!t_message.empty()) output_->Fail(t_message);
    return output_->Finish(error);
}

// Every field lies inside the record, so reading one never leaves the record's buffer.
bool FieldsInsideRecord(DBFHandle handle) {
    for (int i = 0; i < handle->nFields; ++i) {
        const int offset = handle->panFieldOffset[i];
        if (offset < 1 || handle->panFieldSize[i] < 1 || offset + handle->panFieldSize[i] > handle->nRecordLength)
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<RecordFile> CreateDbfFile(const Layout& layout, const std::string& path, const FileDay& day,
                                          std::string& error) {
    std::unique_ptr<OutputFile> output = OutputFile::Create(path, error);
    if (output == nullptr) return nullptr;
    const std::string codePage = "LDID/" + std::to_string(LanguageDriver(layout.codePage));
    DBFHandle handle =
        OnPath(path, output.get(), [&] { return DBFCreateLL(path.c_str(), codePage.c_str(), &writing::Hooks()); });
    if (handle == nullptr) {
        error = Reason("cannot be created");
        return nullptr;
    }
    // The header's day of the last change is the day the file is written.
    constexpr int kHeaderYearBase = 1900;
    DBFSetLastModifiedDate(handle, day.year - kHeaderYearBase, day.month, day.day);
    std::vector<int> indexes;
    for (const Column& column : layout.columns) {
        const int index = DBFAddNativeFieldType(handle, column.name.c_str(), static_cast<char>(column.type),
                                                column.width, column.decimals);
        if (index < 0) {
            DBFClose(handle);
            error = "column " + column.name + " cannot be added";
            return nullptr;
        }
        indexes.push_back(index);
    }
    return std::make_unique<DbfFile>(layout, handle, layout.codePage, std::move(indexes), std::move(output));
}

std::unique_ptr<RecordFile> OpenDbfFile(const Layout& layout, const std::string& path, std::string& error) {
    DBFHandle handle = OnPath(path, nullptr, [&] { return DBFOpenLL(path.c_str(), "rb", &reading::Hooks()); });
    if (handle == nullptr) {
        error = Reason("cannot be opened as a DBF file");
        return nullptr;
    }
    if (!FieldsInsideRecord(handle)) {
        DBFClose(handle);
        error = "the header describes fields outside the record";
        return nullptr;
    }
    std::vector<int> indexes;
    for (const Column& column : layout.columns) {
        const int index = DBFGetFieldIndex(handle, column.name.c_str());
        if (index < 0) {
            DBFClose(handle);
            error = "the file has no column " + column.name;
            return nullptr;
        }
        indexes.push_back(index);
    }
    const CodePage page = CodePageOfDriver(handle->iLanguageDriver).value_or(layout.codePage);
    return std::make_unique<DbfFile>(layout, handle, page, std::move(indexes));
}

}  // namespace velta::exchange

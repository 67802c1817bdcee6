// DBF files through shapelib. Numbers travel as the field's text (never through a double); the
// code page is the header's language-driver byte; the file is named exactly as asked, though
// shapelib gives its files the ending ".dbf": its file hooks open the asked path instead.
#include <shapefil.h>

#include <cstdio>
#include <cstring>

#include "code_page.h"
#include "record_file.h"

namespace velta::exchange {

namespace {

// The exact path of the file shapelib is opening, and the last message it gave, for one call.
thread_local const std::string* t_path;
// The hooks take no argument of the caller's own, so the path and the message reach them through
// these variables. Being per thread, they keep calls on different threads apart.
thread_local std::string t_message;

// shapelib tries the ending in lower case and then in upper case, so both are accepted. The length
// check comes first, so the comparison never starts before the name.
bool IsDbfName(const char* name) {
    const size_t length = std::strlen(name);
    return length >= 4 && (std::strcmp(name + length - 4, ".dbf") == 0 || std::strcmp(name + length - 4, ".DBF") == 0);
}

// shapelib asks for "<name>.dbf" and for a code-page file beside it, which these files never have.
SAFile OpenExact(const char* name, const char* access) {
    // The path is set only while OnPath runs, so an open outside it fails, as does one for a file
    // with another ending.
    if (t_path == nullptr || !IsDbfName(name)) return nullptr;
    return reinterpret_cast<SAFile>(std::fopen(t_path->c_str(), access));
}
SAOffset ReadFile(void* p, SAOffset size, SAOffset count, SAFile file) {
    return std::fread(p, size, count, reinterpret_cast<FILE*>(file));
}
SAOffset WriteFile(void* p, SAOffset size, SAOffset count, SAFile file) {
    return std::fwrite(p, size, count, reinterpret_cast<FILE*>(file));
}
SAOffset SeekFile(SAFile file, SAOffset offset, int whence) {
    return static_cast<SAOffset>(std::fseek(reinterpret_cast<FILE*>(file), static_cast<long>(offset), whence));
}
SAOffset TellFile(SAFile file) { return static_cast<SAOffset>(std::ftell(reinterpret_cast<FILE*>(file))); }
int FlushFile(SAFile file) { return std::fflush(reinterpret_cast<FILE*>(file)); }
int CloseFile(SAFile file) { return std::fclose(reinterpret_cast<FILE*>(file)); }
// Reports success and deletes nothing, so a file lying beside the DBF is left alone when shapelib
// wants to remove it.
int RemoveNothing(const char*) { return 0; }
void KeepMessage(const char* message) { t_message = message != nullptr ? message : ""; }
// The hook for turning text into a double. Values are read as strings here, so no value depends on
// its result.
double NoNumber(const char*) { return 0; }

SAHooks& Hooks() {
    static SAHooks hooks = {OpenExact, ReadFile,  WriteFile,     SeekFile,    TellFile,
                            FlushFile, CloseFile, RemoveNothing, KeepMessage, NoNumber};
    return hooks;
}

// Runs a shapelib call on the exact path.
template <class Call>
DBFHandle OnPath(const std::string& path, Call call) {
    // Points at the caller's string, which has to live only until the call returns: the opened
    // file then works through its handle.
    t_path = &path;
    t_message.clear();
    DBFHandle handle = call();
    t_path = nullptr;
    return handle;
}

// Only meaningful if t_message was cleared before the failing call; otherwise it would give the
// reason for an earlier failure. That is why the calls whose errors are reported clear it first.
std::string Reason(const std::string& fallback) { return t_message.empty() ? fallback : t_message; }

// One open DBF file, read or written a record at a time. It owns the shapelib handle from
// construction on, and closes it in Close or, failing that, in the destructor, where a closing
// error goes unreported.
class DbfFile final : public RecordFile {
public:
    DbfFile(const Layout& layout, DBFHandle handle, CodePage page, std::vector<int> indexes)
        : layout_(layout), handle_(handle), page_(page), indexes_(std::move(indexes)) {}
    ~DbfFile() override {
        if (handle_ != nullptr) DBFClose(handle_);
    }

    bool Read(Record& out, std::string& error) override;
    bool Write(const Record& record, std::string& error) override;
    bool Close(std::string& error) override;

private:
    // A copy, so the caller's layout needn't outlive the file.
    const Layout layout_;
    DBFHandle handle_;
    CodePage page_;
    std::vector<int> indexes_;  // the file's field of each column
    int next_ = 0;
};

// Returns false both at the end and on failure; only a failure sets the error. Records marked
// deleted are passed over but still counted: with records 0 and 1 deleted, the first one read is
// 2, and an error in it names record 3.
bool DbfFile::Read(Record& out, std::string& error) {
    const int count = DBFGetRecordCount(handle_);
    while (next_ < count && DBFIsRecordDeleted(handle_, next_)) ++next_;
    if (next_ >= count) return false;
    const int record = next_++;
    Record values(layout_.columns.size());
    for (size_t i = 0; i < values.size(); ++i) {
        t_message.clear();
        // One buffer serves every read: the text is copied before the next one.
        const char* raw = DBFReadStringAttribute(handle_, record, indexes_[i]);
        if (raw == nullptr) {
            error = "record " + std::to_string(record + 1) + ": " + Reason("cannot be read");
            // Moves to the end, so a further Read returns false instead of going on past the bad
            // record.
            next_ = count;
            return false;
        }
        if (!RecordValue(layout_.columns[i], page_, std::string(raw), values[i], error)) {
            error = "record " + std::to_string(record + 1) + ": " + error;
            next_ = count;
            return false;
        }
    }
    // Handed over only when every column has been converted, so a failed read leaves the caller's
    // record as it was.
    out = std::move(values);
    return true;
}

bool DbfFile::Write(const Record& record, std::string& error) {
    // All values are converted before the first is written, so a value that doesn't fit its column
    // leaves no partly filled record in the file.
    std::vector<std::string> texts(layout_.columns.size());
    for (size_t i = 0; i < texts.size(); ++i)
        if (!FileValue(layout_.columns[i], page_, record[i], true, texts[i], error)) return false;
    // Writing to the row just past the last appends a record, and the count grows with the first
    // field written. The row is therefore taken once, before the loop.
    const int row = DBFGetRecordCount(handle_);
    for (size_t i = 0; i < texts.size(); ++i) {
        t_message.clear();
        // Puts the text in the field as it is, with no number formatting. Column i is field i
        // because CreateDbfFile adds the fields in the layout's order.
        if (!DBFWriteAttributeDirectly(handle_, row, static_cast<int>(i), texts[i].data())) {
            error = "record " + std::to_string(row + 1) + ": " + Reason("cannot be written");
            return false;
        }
    }
    return true;
}

bool DbfFile::Close(std::string& error) {
    // shapelib holds the current record in memory until it moves on or closes, so a failed write
    // may first show here. DBFClose returns nothing, which leaves the message as the only sign.
    t_message.clear();
    DBFClose(handle_);
    // Keeps the destructor from closing the handle a second time.
    handle_ = nullptr;
    if (t_message.empty()) return true;
    error = t_message;
    return false;
}

// Every field lies inside the record, so reading one never leaves the record's buffer.
bool FieldsInsideRecord(DBFHandle handle) {
    for (int i = 0; i < handle->nFields; ++i) {
        const int offset = handle->panFieldOffset[i];
        // Byte 0 of a record is its deletion mark, so fields start at 1. In a record of 11 bytes a
        // field at 1 may be 10 wide, as 1 + 10 = 11; a width of 11 is refused.
        if (offset < 1 || handle->panFieldSize[i] < 1 || offset + handle->panFieldSize[i] > handle->nRecordLength)
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<RecordFile> CreateDbfFile(const Layout& layout, const std::string& path, std::string& error) {
    // With this prefix shapelib stores the number in the header's language-driver byte and makes
    // no separate code-page file.
    const std::string codePage = "LDID/" + std::to_string(LanguageDriver(layout.codePage));
    DBFHandle handle = OnPath(path, [&] { return DBFCreateLL(path.c_str(), codePage.c_str(), &Hooks()); });
    if (handle == nullptr) {
        error = Reason("cannot be created");
        return nullptr;
    }
    std::vector<int> indexes;
    for (const Column& column : layout.columns) {
        const int index = DBFAddNativeFieldType(handle, column.name.c_str(), static_cast<char>(column.type),
                                                column.width, column.decimals);
        if (index < 0) {
            // No DbfFile owns the handle yet, so each early return has to close it.
            DBFClose(handle);
            error = "column " + column.name + " cannot be added";
            return nullptr;
        }
        indexes.push_back(index);
    }
    return std::make_unique<DbfFile>(layout, handle, layout.codePage, std::move(indexes));
}

std::unique_ptr<RecordFile> OpenDbfFile(const Layout& layout, const std::string& path, std::string& error) {
    DBFHandle handle = OnPath(path, [&] { return DBFOpenLL(path.c_str(), "rb", &Hooks()); });
    if (handle == nullptr) {
        error = Reason("cannot be opened as a DBF file");
        return nullptr;
    }
    // Checked before any record is read, since the offsets and sizes come from the file itself.
    if (!FieldsInsideRecord(handle)) {
        DBFClose(handle);
        error = "the header describes fields outside the record";
        return nullptr;
    }
    std::vector<int> indexes;
    for (const Column& column : layout.columns) {
        // Columns are found by name, so the file may order them differently or hold others: for a
        // layout A, B and a file B, X, A the indexes are 2 and 0.
        const int index = DBFGetFieldIndex(handle, column.name.c_str());
        if (index < 0) {
            DBFClose(handle);
            error = "the file has no column " + column.name;
            return nullptr;
        }
        indexes.push_back(index);
    }
    // The file's own driver byte decides; the layout's code page is used only when that byte maps
    // to none.
    const CodePage page = CodePageOfDriver(handle->iLanguageDriver).value_or(layout.codePage);
    return std::make_unique<DbfFile>(layout, handle, page, std::move(indexes));
}

}  // namespace velta::exchange

// An exchange file opened for reading or writing, record by record. A record holds one text per
// column of the layout, in UTF-8: a character value without its trailing blanks, a number as its
// decimal text ("-3071.45"), a date as "YYYYMMDD", a logical as one letter; "" is the empty value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "code_page.h"
#include "layout.h"

namespace velta::exchange {

using Record = std::vector<std::string>;

// Why a record could not be read: its number (from 1), the file's column at fault ("" when it is
// the record as a whole) and the reason.
struct ReadFailure {
    size_t record = 0;
    std::string column;
    std::string why;
};

// The day a file is written, which a DBF header carries.
struct FileDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // True and the next record in `out`; false at the end (error empty) or for a record that cannot
    // be read (error says why, failure() tells it in parts; the file reads no further; `out` may be
    // partly written).
    virtual bool Read(Record& out, std::string& error) = 0;
    // False and why when the record cannot be written as the layout describes it; nothing of it
    // is written then, and the file will not be finished.
    virtual bool Write(const Record& record, std::string& error) = 0;
    // Finishes the file; false and why when it could not be written out whole, and then no file of
    // the name is made (file_access.h).
    virtual bool Close(std::string& error) = 0;

    const ReadFailure& failure() const { return failure_; }

protected:
    // The failure kept, its text "record N: [column C: ]why" as the error; false.
    bool Refuse(size_t record, const std::string& column, const std::string& why, std::string& error);

private:
    ReadFailure failure_;
};

constexpr const char* kReadOnly = "the file is open for reading";

// The file of that exact name, created anew (replacing what had that name once it is written) or
// opened for reading; null and why when it cannot be.
std::unique_ptr<RecordFile> CreateRecordFile(const Layout& layout, const std::string& path, const FileDay& day,
                                             std::string& error);
std::unique_ptr<RecordFile> OpenRecordFile(const Layout& layout, const std::string& path, std::string& error);

// One kind of file each.
std::unique_ptr<RecordFile> CreateDbfFile(const Layout& layout, const std::string& path, const FileDay& day,
                                          std::string& error);
std::unique_ptr<RecordFile> OpenDbfFile(const Layout& layout, const std::string& path, std::string& error);
std::unique_ptr<RecordFile> CreateDelimitedFile(const Layout& layout, const std::string& path, std::string& error);
std::unique_ptr<RecordFile> OpenDelimitedFile(const Layout& layout, const std::string& path, std::string& error);

// The value as the column holds it in the file, in the code page: padded to the width (numbers to
// the right); false and why when it does not fit or has no place in the code page.
bool FileValue(const Column& column, CodePageConverter& converter, const std::string& value, bool pad, std::string& out,
               std::string& error);
// A column's value read from the file: blanks cut, in UTF-8; false and why when a byte is not a
// character of the code page.
bool RecordValue(CodePageConverter& converter, std::string_view text, std::string& out, std::string& why);

}  // namespace velta::exchange

// The exchange files as the network module reads and writes them: the paths the user chooses and
// those built beside them, a file opened through its layout for reading or writing, and the read
// loop with its indicator and the user's Esc.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "stop_question.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"
#include "velta/exchange.h"
#include "velta/indicator.h"
#include "velta/module.h"

namespace velta::network {

struct FilePath {
    char text[TextBytes(255)] = "";
};

// The user's choice of a file or directory; false when cancelled.
bool ChooseFile(FilePath& path, int mode, int text);
// "name.DBF" in the directory (the name trimmed), and the same name beside another file.
FilePath DbfInDirectory(const char* directory, const char* name);
FilePath DbfBeside(const char* file, const char* name);

// A file read through a layout; closed when the reader goes.
class LayoutReader {
public:
    LayoutReader(const char* layout, const char* path);
    ~LayoutReader();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    bool Open() const { return open_; }
    int32_t Records() const;

private:
    const char* path_;
    bool open_ = false;
};

// How the reading of a file ended: at its end, broken off by the user, or stopped at a record (one
// the file could not give, which obligations::UnreadRecord names, or one the reader refused).
enum class RecordsRead : uint8_t { kEnd, kBroken, kStopped };

// Every record of the file through `process(record number)`, until Esc and a yes to the stop
// question, a record the file cannot give or `process` answers false.
template <class Process>
RecordsRead ReadRecords(const LayoutReader& file, const char* caption, Process process) {
    CIndic indicator(caption, file.Records());
    RecordsRead read = RecordsRead::kEnd;
    for (int32_t record = 1; read == RecordsRead::kEnd && rt::ExReadNext() != 0; ++record) {
        CIndic::Redraw(record);
        if (obligations::StopRequested())
            read = RecordsRead::kBroken;
        else if (!process(record))
            read = RecordsRead::kStopped;
    }
    if (read == RecordsRead::kEnd && rt::ExFailedRecord(nullptr, 0) != 0) read = RecordsRead::kStopped;
    CIndic::Close();
    return read;
}

// The records of the file at `path` written by `write`, which answers false when a write failed:
// one write transaction on the database of `table`, a savepoint per record. A record the file cannot
// give, or a write that failed, stops the run with a box naming the file and the record; the records
// before it, and those before the user's break, are committed; a failed commit is told. False when
// the run stopped or was not stored.
bool ImportRecords(const LayoutReader& file, const char* path, const char* caption, TableDescr& table,
                   const std::function<bool()>& write);

// A file written through a layout: its layout loaded, then the file created. It is there only once
// it is finished whole: a writer that goes unfinished leaves no file of its name.
class LayoutWriter {
public:
    LayoutWriter(const char* layout, const char* path);
    ~LayoutWriter();
    LayoutWriter(const LayoutWriter&) = delete;
    LayoutWriter& operator=(const LayoutWriter&) = delete;

    // True when the file is created; a layout that is not there says nothing, a file that cannot
    // be created shows `failure` under "Ошибка", and so does a file that Finish cannot write whole.
    bool Ready(const char* failure);
    // The exchange record as the file's next record.
    bool Write() const;
    // Closes the file; false, told, when a record or the file could not be written whole (then
    // there is no file).
    bool Finish();

private:
    std::string path_;
    std::string failure_;
    bool loaded_ = false;
    bool created_ = false;
};

}  // namespace velta::network

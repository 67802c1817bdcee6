// The exchange files as the network module reads and writes them: the paths the user chooses and
// those built beside them, a file opened through its layout for reading or writing, and the read
// loop with its indicator and the user's Esc.
#pragma once

#include <cstdint>

#include "stop_question.h"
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

// Every record of the file through `process`, until Esc and a yes to the stop question; false when
// the user stopped.
template <class Process>
bool ReadRecords(const LayoutReader& file, const char* caption, Process process) {
    CIndic indicator(caption, file.Records());
    bool readThrough = true;
    for (int32_t record = 1; readThrough && rt::ExReadNext() != 0; ++record) {
        CIndic::Redraw(record);
        readThrough = !obligations::StopRequested();
        if (readThrough) process();
    }
    CIndic::Close();
    return readThrough;
}

// A file written through a layout: its layout loaded, then the file created; closed when the
// writer goes.
class LayoutWriter {
public:
    LayoutWriter(const char* layout, const char* path);
    ~LayoutWriter();
    LayoutWriter(const LayoutWriter&) = delete;
    LayoutWriter& operator=(const LayoutWriter&) = delete;

    // True when the file is created; a layout that is not there says nothing, a file that cannot
    // be created shows `failure` under "Ошибка".
    bool Ready(const char* failure) const;
    // The exchange record as the file's next record.
    bool Write() const;

private:
    bool loaded_ = false;
    bool created_ = false;
};

}  // namespace velta::network

/*
 * Wraps the exchange library so that a file can be opened through a layout, read record by record
 * into a table, or written out. A LayoutReader opens its file on construction, and ImportRecords
 * takes it through ReadRecords, calling the caller's `write` for each record. A LayoutWriter goes
 * the other way: Ready, then Write for each record, then Finish. The read and write calls take no
 * handle, so they act on the exchange the library holds at that moment, not on a particular
 * object.
 */
#include "network_files_io.h"

#include <cstdio>

#include "bilingual.h"
#include "import_stop.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

namespace quentar = decl::quentar;

constexpr int kPathChars = 255;
constexpr const char* kDbf = "DBF";

FilePath Merged(const char* directory, const char* name) {
    static rt::Proxy<quentar::s_File_PathMerge_> s_File_PathMerge_;
    char trimmed[TextBytes(kPathChars)];
    // The trim works on this copy, so the caller's name stays as it was.
    rt::XStrCopy(trimmed, name, kPathChars);
    FilePath path;
    s_File_PathMerge_(path.text, directory, rt::XStrTrim(trimmed), kDbf);
    return path;
}

}  // namespace

bool ChooseFile(FilePath& path, int mode, int text) {
    static rt::Proxy<quentar::s_File_Select_> s_File_Select_;
    return s_File_Select_(path.text, 0, kPathChars, mode, text) != 0;
}

FilePath DbfInDirectory(const char* directory, const char* name) { return Merged(directory, name); }

FilePath DbfBeside(const char* file, const char* name) {
    static rt::Proxy<quentar::s_File_PathSplit_> s_File_PathSplit_;
    char directory[quentar::kPathPartBytes] = "";
    s_File_PathSplit_(file, directory, nullptr, nullptr);
    return Merged(directory, name);
}

LayoutReader::LayoutReader(const char* layout, const char* path) : path_(path) {
    // The chain stops at the first step that fails, so open_ is true only after layout, path and
    // opening have all succeeded, and only then does the destructor close.
    open_ = rt::ExLoadLayout(layout) != 0 && rt::ExSetFile(path) != 0 && rt::ExOpen(0) != 0;
}

LayoutReader::~LayoutReader() {
    if (open_) rt::ExClose();
}

int32_t LayoutReader::Records() const {
    static rt::Proxy<decl::maltorn::s_DBF_GetRecCount_> s_DBF_GetRecCount_;
    return s_DBF_GetRecCount_(path_, 0);
}

bool ImportRecords(const LayoutReader& file, const char* path, const char* caption, TableDescr& table,
                   const std::function<bool()>& write) {
    rt::TableTransaction run(&table);
    if (!run.IsOpen()) {
        obligations::TellNotSaved();
        return false;
    }
    obligations::ImportStop stop;
    const RecordsRead read = ReadRecords(file, caption, [&](int32_t record) {
        rt::TableTransaction saved(&table);
        // If a step here fails, the inner transaction is left uncommitted and the record is noted.
        // With a failure at record 5, the outer commit still keeps records 1 to 4.
        if (saved.IsOpen() && write() && saved.Commit() == 1) return true;
        stop = {path, record, ""};
        return false;
    });
    // Records count from 1, so 0 means that `write` refused nothing and the file itself failed to
    // give a record.
    if (read == RecordsRead::kStopped && stop.record == 0) stop = obligations::UnreadRecord(path);
    if (stop.record != 0) obligations::ShowImportStop(obligations::ImportStopText(stop));
    if (run.Commit() != 1) {
        obligations::TellNotSaved();
        return false;
    }
    // A break by the user leaves the record at 0, so a run broken off and committed counts as a
    // success.
    return stop.record == 0;
}

LayoutWriter::LayoutWriter(const char* layout, const char* path) : path_(path) {
    loaded_ = rt::ExLoadLayout(layout) != 0;
    created_ = loaded_ && rt::ExSetFile(path) != 0 && rt::ExCreate(0) != 0;
}

// A run that ended before its file was finished: what it wrote is no file.
LayoutWriter::~LayoutWriter() {
    if (created_ && rt::ExClose() != 0) std::remove(path_.c_str());
}

bool LayoutWriter::Ready(const char* failure) {
    // Kept for Finish, which shows the same text, so Ready has to be called before it.
    failure_ = failure;
    if (loaded_ && !created_) rt::XMessBoxStr("Ошибка", "%s", 0, 0, failure);
    return created_;
}

bool LayoutWriter::Write() const { return rt::ExWrite(0) != 0; }

bool LayoutWriter::Finish() {
    if (!created_) return false;
    // Cleared before the close, so the destructor neither closes a second time nor removes the
    // file.
    created_ = false;
    if (rt::ExClose() != 0) return true;
    rt::XMessBoxStr("Ошибка", "%s", 0, 0, failure_.c_str());
    return false;
}

}  // namespace velta::network

// Exchange files come from other installations: any bytes, read as a DBF file and as a delimited
// text file, must give records or a reason, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "exchange/layout.h"
#include "exchange/record_file.h"

namespace {

// Writes each input to one file per process and reads it twice, first through a DBF layout and
// then through a delimited one. Both layouts share these columns, so a record of either kind must
// carry four values. A broken promise ends in abort, which the fuzzer sees as a crash.
const char kColumns[] = "field F_NAME NAME C 20\nfield F_SUM SUMA N 12 2\nfield F_DAY DOK D\nfield F_FLAG FLAG L\n";

velta::exchange::Layout LayoutOf(const std::string& head) {
    velta::exchange::Layout layout;
    std::string error;
    if (!velta::exchange::ParseLayout(head + kColumns, layout, error)) std::abort();
    return layout;
}

// A file may be refused only with a reason in the error, and a record that is read must have one
// value for each column of the layout.
void ReadAll(const velta::exchange::Layout& layout, const std::string& path) {
    std::string error;
    auto file = velta::exchange::OpenRecordFile(layout, path, error);
    if (file == nullptr) {
        if (error.empty()) std::abort();
        return;
    }
    velta::exchange::Record record;
    while (file->Read(record, error)) {
        if (record.size() != layout.columns.size()) std::abort();
    }
    file->Close(error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const velta::exchange::Layout dbf = LayoutOf("kind dbf\ncodepage 866\n");
    static const velta::exchange::Layout text = LayoutOf("kind delimited\ndelimiter ;\ncodepage 1251\n");
    static const std::string path = "/tmp/velta-exchange-fuzz-" + std::to_string(::getpid()) + ".DBF";
    // Declared after the path, so it is destroyed first at exit and its destructor can still use
    // the string.
    static const struct Removal {
        ~Removal() { std::remove(path.c_str()); }
    } removal;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reads open it. Truncation keeps the tail of a longer earlier input out.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReadAll(dbf, path);
    ReadAll(text, path);
    return 0;
}

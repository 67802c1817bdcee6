#include "network_files_io.h"

#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace q = decl::quentar;

constexpr int kPathChars = 255;
constexpr const char* kDbf = "DBF";

FilePath Merged(const char* directory, const char* name) {
    static rt::Proxy<q::s_File_PathMerge_> s_File_PathMerge_;
    char trimmed[TextBytes(kPathChars)];
    rt::XStrCopy(trimmed, name, kPathChars);
    FilePath path;
    s_File_PathMerge_(path.text, directory, rt::XStrTrim(trimmed), kDbf);
    return path;
}

}  // namespace

bool ChooseFile(FilePath& path, int mode, int text) {
    static rt::Proxy<q::s_File_Select_> s_File_Select_;
    return s_File_Select_(path.text, 0, kPathChars, mode, text) != 0;
}

FilePath DbfInDirectory(const char* directory, const char* name) { return Merged(directory, name); }

FilePath DbfBeside(const char* file, const char* name) {
    static rt::Proxy<q::s_File_PathSplit_> s_File_PathSplit_;
    char directory[q::kPathPartBytes] = "";
    s_File_PathSplit_(file, directory, nullptr, nullptr);
    return Merged(directory, name);
}

LayoutReader::LayoutReader(const char* layout, const char* path) : path_(path) {
    open_ = rt::ExLoadLayout(layout) != 0 && rt::ExSetFile(path) != 0 && rt::ExOpen(0) != 0;
}

LayoutReader::~LayoutReader() {
    if (open_) rt::ExClose();
}

int32_t LayoutReader::Records() const {
    static rt::Proxy<decl::maltorn::s_DBF_GetRecCount_> s_DBF_GetRecCount_;
    return s_DBF_GetRecCount_(path_, 0);
}

LayoutWriter::LayoutWriter(const char* layout, const char* path) {
    loaded_ = rt::ExLoadLayout(layout) != 0;
    created_ = loaded_ && rt::ExSetFile(path) != 0 && rt::ExCreate(0) != 0;
}

LayoutWriter::~LayoutWriter() {
    if (created_) rt::ExClose();
}

bool LayoutWriter::Ready(const char* failure) const {
    if (loaded_ && !created_) rt::XMessBoxStr("Ошибка", "%s", 0, 0, failure);
    return created_;
}

bool LayoutWriter::Write() const { return rt::ExWrite(0) != 0; }

}  // namespace velta::network

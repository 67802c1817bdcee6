// QUENTAR's scripted file dialog and files read and written in place, and KAVUNE's display of the
// hint window's lines, as the imports use them.
#include <algorithm>

#include "exchange_fixture.h"
#include "quentar/file_service.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace quentar = decl::quentar;

TEST_F(ExchangeTest, FileDialogChoosesWhatWasQueuedAndCancelsWithout) {
    Start();
    // One choice serves one call: two are queued for the three calls below, which leaves the third
    // to be cancelled.
    host::QueueFileChoice("/data/Кошторис.txt");
    host::QueueFileChoice("/data/Кошторис.txt");
    char path[260] = "old";
    EXPECT_EQ(Call<quentar::s_File_Select_>(path, 0, 255, 6, 1967379), 1);
    EXPECT_STREQ(path, "/data/Кошторис.txt");
    // Cut to the length asked, never inside a character: "/data/" and half of "К" fit in 7 bytes.
    EXPECT_EQ(Call<quentar::s_File_Select_>(path, 0, 7, 6, 1967379), 1);
    EXPECT_STREQ(path, "/data/");
    EXPECT_EQ(Call<quentar::s_File_Select_>(path, 0, 255, 6, 1967379), 0);
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note).back(),
              "QUENTAR s_File_Select_: no file queued, the selection is cancelled");
}

// A path's separators may be either; the parts come back without the separator and the dot.
TEST_F(ExchangeTest, PathsSplitIntoTheirPartsAndMergeBack) {
    Start();
    const struct {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/data/Мережа/FPO.DBF", "/data/Мережа", "FPO", "DBF"},
        {"C:\\export\\_FPOCOR.dbf", "C:/export", "_FPOCOR", "dbf"},
        {"FMEREGA", "", "FMEREGA", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The buffers start with "old" to show that an empty part is written too: FMEREGA has no
        // directory, and its buffer must come back as "".
        char directory[quentar::kPathPartBytes] = "old", name[quentar::kPathPartBytes] = "old",
             extension[quentar::kPathPartBytes] = "";
        EXPECT_EQ(Call<quentar::s_File_PathSplit_>(c.path, directory, name, extension), 1);
        EXPECT_STREQ(directory, c.directory);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(extension, c.extension);
    }
    char path[quentar::kPathPartBytes] = "";
    // Leading spaces belong to the name and are kept, so a merged path still names the same file.
    EXPECT_EQ(Call<quentar::s_File_PathMerge_>(path, "/data/Мережа", "  FMEREGA", "DBF"), 1);
    EXPECT_STREQ(path, "/data/Мережа/  FMEREGA.DBF");
    // A separator at the end of the directory is not doubled, backslashes become slashes, and an
    // empty extension adds no dot.
    EXPECT_EQ(Call<quentar::s_File_PathMerge_>(path, "C:\\export\\", "KMIN", ""), 1);
    EXPECT_STREQ(path, "C:/export/KMIN");
    // A null path is refused with 0.
    EXPECT_EQ(Call<quentar::s_File_PathSplit_>(nullptr, path, nullptr, nullptr), 0);
}

TEST_F(ExchangeTest, FileIsReadAndWrittenInPlace) {
    Start();
    const std::string path = PathOf("ROWS.TXT");
    WriteBytes(path, "2026,10,2111\r\n");
    quentar::IQuentarFile* file = Call<quentar::s_File_OpenCreate_>(path.c_str(), 2u | 32u | 4096u, 1);
    ASSERT_NE(file, nullptr);
    // Twelve characters of text and the two of the line end.
    ASSERT_EQ(file->Size(), 14);
    std::string text(14, '\0');
    EXPECT_EQ(Call<quentar::s_File_Proc_>(file, quentar::kFileRead, text.data(), int64_t{14}), 14);
    std::replace(text.begin(), text.end(), ',', ';');
    // Reading all 14 bytes left the position at the end, so without this the write would append
    // instead of replacing.
    EXPECT_EQ(file->Seek(0), 0);
    // Writes the text without its line end; the old CR LF stays at bytes 12 and 13 until the next
    // call cuts the file to 12.
    EXPECT_EQ(Call<quentar::s_File_Proc_>(file, quentar::kFileWrite, text.data(), int64_t{12}), 12);
    EXPECT_EQ(Call<quentar::s_File_Proc_>(file, quentar::kFileSetEnd, nullptr, int64_t{12}), 1);
    // Given back before the file is opened a second time to compare its bytes.
    file->Release();
    EXPECT_EQ(ReadBytes(path), "2026;10;2111");

    // A file that does not exist gives a null pointer and a note with its path, which is how a
    // caller's log tells the reason.
    EXPECT_EQ(Call<quentar::s_File_OpenCreate_>(PathOf("NONE.TXT").c_str(), 2u, 1), nullptr);
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note).back(),
              "QUENTAR s_File_OpenCreate_: " + PathOf("NONE.TXT") + " cannot be opened");
}

TEST_F(ExchangeTest, ProtocolDisplayIsNoted) {
    Start();
    // The first argument is the one the note repeats in brackets.
    EXPECT_EQ(Call<decl::kavune::s_DisplayProtocol_>(60417, 0, 0, 0, 0), 1);
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note).back(), "hint shown (60417)");
}

}  // namespace
}  // namespace velta::test

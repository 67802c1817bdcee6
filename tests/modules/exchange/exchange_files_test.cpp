// DBF and delimited files written and read through the exchange layer and its component.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>

#include "exchange/code_page.h"
#include "exchange_fixture.h"
#include "system/system_layer.h"
#include "velta/abi/fd.h"

namespace velta::test {
namespace {

namespace test_exchange = decl::test_exchange;

// Writes and reads DBF and delimited files through the TestExchange module and compares the
// records, the raw bytes and the notes in the transcript. Most tests go through WriteFile and
// ReadFile of the fixture; those about failures call the layer's operations one by one to see each
// answer. Shapelib's command-line tools serve as an independent reader and maker of DBF files. The
// last tests use the code page converter directly. This record, whose sum -307145 is -3071.45 in
// hundredths, is the usual sample.
const FileRecord kEstimate{"Смета на 2026 год", -307145, "31.01.2026", 7};

// dbfdump's raw values of the file's records, one map of column to value per record.
std::vector<std::map<std::string, std::string>> Dump(const std::string& path) {
    std::vector<std::map<std::string, std::string>> records;
    FILE* pipe = ::popen(("dbfdump -m -r '" + path + "'").c_str(), "r");
    // A pipe that cannot be started gives an empty list, which fails the caller's comparison.
    if (pipe == nullptr) return records;
    std::string output;
    // A line longer than the buffer arrives in pieces, which are joined again here before the
    // output is split.
    for (char buffer[512]; std::fgets(buffer, sizeof buffer, pipe) != nullptr;) output += buffer;
    ::pclose(pipe);
    size_t start = 0;
    // Only text ended by a newline counts as a line; a last piece without one is dropped.
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        // Each "Record:" line starts a new map, and the lines after it fill that map. Lines before
        // the first one belong to no record and are skipped.
        if (line.rfind("Record:", 0) == 0) records.emplace_back();
        const size_t colon = line.find(": ");
        if (records.empty() || colon == std::string::npos || line.rfind("Record:", 0) == 0) continue;
        std::string value = line.substr(colon + 2);
        // For a value of spaces only, the search gives npos, and npos + 1 is 0, so the whole value
        // is erased. The next line then works on an empty string without harm.
        value.erase(value.find_last_not_of(' ') + 1);
        value.erase(0, value.find_first_not_of(' '));
        std::string text;
        // The tool passes the file's bytes through as they are, so the text is converted from code
        // page 866 before it is compared with UTF-8.
        EXPECT_TRUE(exchange::FromCodePage(value, exchange::CodePage::kCp866, text)) << value;
        records.back()[line.substr(0, colon)] = text;
    }
    return records;
}

// Two modules link dictionaries with the same field names; each module's file holds its own values.
TEST_F(ExchangeTest, TheFileHoldsTheCreatingModulesFieldsNotSameNamedOnesLinkedEarlier) {
    // Room for 60 characters of up to four UTF-8 bytes each, and the terminating zero: 241 bytes.
    char otherName[4 * 60 + 1] = "чужое";
    MeroFD otherNameFd = DataField("EXT_NAME", otherName, kTypeText, 60);
    FdHead header;
    header.name = "_TX_OTHER";
    header.kind = kFdDictionary;
    PIC other[] = {nullptr, &header, &otherNameFd, nullptr};
    // The other dictionary is given to Start, so its EXT_NAME is already linked when the test
    // module's own is.
    Start(false, other);
    const std::string path = PathOf("OWN.DBF");

    ASSERT_TRUE(WriteFile(kDbfLayout, path, {kEstimate}));

    EXPECT_EQ(ReadFile(kDbfLayout, path), std::vector<FileRecord>{kEstimate});
    // Still the old text, so neither the write nor the read went to the other module's field.
    EXPECT_STREQ(otherName, "чужое");
}

// The empty record shows how missing values look in the file: no text, 0.00 for the sum, a blank
// date and 0 for the kind. The first record's sum is stored as -3071.45 and its date as 20260131.
TEST_F(ExchangeTest, DbfWrittenThroughTheLayerReadsBackEqualAndAsShapelibSeesIt) {
    Start();
    const std::string path = PathOf("ZVDB_00042.DBF");
    const FileRecord empty{"", 0, "", 0};
    ASSERT_TRUE(WriteFile(kDbfLayout, path, {kEstimate, empty}));

    EXPECT_EQ(ReadFile(kDbfLayout, path), (std::vector<FileRecord>{kEstimate, empty}));
    EXPECT_EQ(Dump(path), (std::vector<std::map<std::string, std::string>>{
                              {{"NAME", "Смета на 2026 год"}, {"SUMA", "-3071.45"}, {"DOK", "20260131"}, {"KIND", "7"}},
                              {{"NAME", ""}, {"SUMA", "0.00"}, {"DOK", ""}, {"KIND", "0"}}}));
    // The name exactly as asked, no ".dbf" and no code-page file beside it; the code page is the
    // header's language-driver byte.
    std::vector<std::string> names;
    // The work database lies in the same folder, so its files are left out by their extensions
    // before the names are compared.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.is_regular_file() && entry.path().extension() != ".db" && entry.path().extension() != ".db-wal" &&
            entry.path().extension() != ".db-shm")
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"ZVDB_00042.DBF"});
    // 0x65 at offset 29 stands for code page 866, the one Dump converts from.
    EXPECT_EQ(static_cast<unsigned char>(ReadBytes(path).at(29)), 0x65);
    EXPECT_TRUE(Notes().empty()) << Host().transcript().Render();
}

TEST_F(ExchangeTest, DelimitedCp1251FileReadsIntoTheSameFields) {
    Start();
    std::string lines;
    // The quoted value holds the separator itself and must stay one field. "12" without decimals
    // reads as 1200 hundredths, and the missing date as an empty text.
    ASSERT_TRUE(exchange::ToCodePage("Смета на 2026 год;-3071.45;20260131;7\r\n\"Итог; всего\";12;;0\r\n",
                                     exchange::CodePage::kCp1251, lines));
    WriteBytes(PathOf("SMETA.TXT"), lines);
    EXPECT_EQ(ReadFile(kTextLayout, PathOf("SMETA.TXT")),
              (std::vector<FileRecord>{kEstimate, {"Итог; всего", 1200, "", 0}}));

    // Written back, the file holds the same lines.
    ASSERT_TRUE(WriteFile(kTextLayout, PathOf("COPY.TXT"), {kEstimate, {"Итог; всего", 1200, "", 0}}));
    // The sum comes out with two decimals, so the 12 that was read is written as 12.00. Quotes
    // stand only around the value that contains the separator.
    std::string expected;
    ASSERT_TRUE(exchange::ToCodePage("Смета на 2026 год;-3071.45;20260131;7\r\n\"Итог; всего\";12.00;;0\r\n",
                                     exchange::CodePage::kCp1251, expected));
    EXPECT_EQ(ReadBytes(PathOf("COPY.TXT")), expected);
}

TEST_F(ExchangeTest, DbfOfAnotherCodePageReadsByItsHeaderByte) {
    Start();
    const std::string path = PathOf("A.DBF");
    ASSERT_TRUE(WriteFile(kDbfLayout, path, {kEstimate}));
    // The same text in code page 1251, and the header's byte saying so.
    std::string bytes = ReadBytes(path);
    std::string cp866;
    std::string cp1251;
    ASSERT_TRUE(exchange::ToCodePage(kEstimate.name, exchange::CodePage::kCp866, cp866));
    ASSERT_TRUE(exchange::ToCodePage(kEstimate.name, exchange::CodePage::kCp1251, cp1251));
    // Both code pages use one byte per character, so the texts are equally long and no later byte
    // of the file moves.
    bytes.replace(bytes.find(cp866), cp1251.size(), cp1251);
    // 0xC9 is the header's mark for code page 1251; left at 0x65, the replaced bytes would be read
    // as other letters.
    bytes[29] = static_cast<char>(0xC9);
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadFile(kDbfLayout, path), std::vector<FileRecord>{kEstimate});
}

// A field padded with NUL bytes, as some writers pad them, ends at its first NUL: a text keeps
// what stands before it, a number is read from it.
TEST_F(ExchangeTest, AFieldPaddedWithNulBytesEndsAtItsFirstNul) {
    Start();
    const std::string path = PathOf("NUL.DBF");
    ASSERT_TRUE(WriteFile(kDbfLayout, path, {kEstimate}));
    std::string bytes = ReadBytes(path);
    std::string cp866;
    ASSERT_TRUE(exchange::ToCodePage(kEstimate.name, exchange::CodePage::kCp866, cp866));
    // The first byte after the text. The sample name has 17 characters, one byte each, so 43 bytes
    // of the 60-byte column are padding.
    const size_t padding = bytes.find(cp866) + cp866.size();
    constexpr size_t kNameWidth = 60;
    std::string nulPadded(kNameWidth - cp866.size(), '\0');
    // A character behind the first NUL, which must not turn up in the name that is read.
    nulPadded[2] = 'X';
    bytes.replace(padding, nulPadded.size(), nulPadded);
    // KIND, the record's last field, "  7" before the end-of-file byte.
    const size_t kind = bytes.rfind("  7");
    // Three bytes of the field and the end-of-file byte make 4. The check makes sure the match is
    // the last field and not a "  7" elsewhere.
    ASSERT_EQ(kind, bytes.size() - 4);
    // The length 3 is given because the literal contains NULs; without it the string would end
    // after the 7.
    bytes.replace(kind, 3, std::string("7\0\0", 3));
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadFile(kDbfLayout, path), std::vector<FileRecord>{kEstimate});
    EXPECT_TRUE(Notes().empty()) << Host().transcript().Render();
}

// One refused file and all that must be seen of it. Record 0 stands for a file that could not even
// be opened.
struct BadFile {
    const char* name;
    const char* layout;
    std::string bytes;  // UTF-8, written in code page 1251
    std::string note;   // after "exchange: <path>: "
    int64_t record;     // the record the layer names, with its column
    const char* column;
};

// A good record, then the bad one: the reader gives the first and names the second with its column.
TEST_F(ExchangeTest, BadRecordsAreRefusedWithTheirRecordColumnAndReason) {
    const std::string good = "Итог;2;;0\r\n";
    // Each text case differs from the good line in one point, and the note names the first thing
    // wrong. "Смета;1.00" has 2 values for 4 columns, so DOK, the third, is the one reported as
    // lacking. Faults that concern a whole record leave the column empty.
    const BadFile cases[] = {
        {"too few values", kTextLayout, good + "Смета;1.00\r\n", "record 2: column DOK: has 2 values, the layout 4", 2,
         "DOK"},
        {"more values", kTextLayout, good + "Смета;1.00;;0;5\r\n",
         "record 2: has more values than the layout's columns", 2, ""},
        {"not a number", kTextLayout, good + "Смета;12a;;0\r\n", "record 2: column SUMA: \"12a\" is not a number", 2,
         "SUMA"},
        {"not a date", kTextLayout, good + "Смета;1;20261301;0\r\n", "record 2: column DOK: \"20261301\" is not a date",
         2, "DOK"},
        {"byte too large", kTextLayout, good + "Смета;1;;300\r\n",
         "record 2: column KIND: \"300\" does not fit field EXT_BYTE", 2, "KIND"},
        {"open quote", kTextLayout, good + "\"Смета;1;;0\r\n",
         "record 2: error parsing data while strict checking enabled", 2, ""},
        {"not a DBF file", kDbfLayout, "Смета;1;;0\r\n", "cannot be opened as a DBF file", 0, ""},
    };
    Start();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        Host().transcript().Clear();
        // Every case gets the extension .TXT, the DBF one too: the format follows from the layout,
        // not from the name.
        const std::string path = PathOf(std::string(c.name) + ".TXT");
        std::string bytes;
        ASSERT_TRUE(exchange::ToCodePage(c.bytes, exchange::CodePage::kCp1251, bytes));
        WriteBytes(path, bytes);
        ASSERT_EQ(Call<test_exchange::f_ExLoadLayout_>(c.layout), 1);
        ASSERT_EQ(Call<test_exchange::f_ExSetFile_>(path.c_str()), 1);
        int records = 0;
        // A mark that shows whether the layer wrote to the buffer. It survives only in the case
        // whose open fails, because the failed record is not asked for then.
        char column[16] = "old";
        int64_t failed = 0;
        if (Call<test_exchange::f_ExOpen_>(0) == 1) {
            while (Call<test_exchange::f_ExReadNext_>() == 1) ++records;
            // Asked before the close, while the object that knows the failed record still exists.
            failed = Call<test_exchange::f_ExFailedRecord_>(column, sizeof column);
            Call<test_exchange::f_ExClose_>();
        }
        // A file that opens gives its good first record and stops at the second, so the count is
        // 1.
        EXPECT_EQ(records, c.record == 0 ? 0 : 1);
        EXPECT_EQ(failed, c.record);
        EXPECT_STREQ(column, c.record != 0 ? c.column : "old");
        EXPECT_EQ(Notes(), std::vector<std::string>{"exchange: " + path + ": " + c.note});
    }
}

// Two reads on a file of one record: the second answers 0, as a bad record would. The failed
// record number tells the two apart, being 0 at a plain end.
TEST_F(ExchangeTest, TheEndOfAFileIsNoFailedRecord) {
    Start();
    const std::string path = PathOf("GOOD.DBF");
    ASSERT_TRUE(WriteFile(kDbfLayout, path, {kEstimate}));
    ASSERT_EQ(Call<test_exchange::f_ExLoadLayout_>(kDbfLayout), 1);
    ASSERT_EQ(Call<test_exchange::f_ExSetFile_>(path.c_str()), 1);
    ASSERT_EQ(Call<test_exchange::f_ExOpen_>(0), 1);
    EXPECT_EQ(Call<test_exchange::f_ExReadNext_>(), 1);
    EXPECT_EQ(Call<test_exchange::f_ExReadNext_>(), 0);
    char column[16] = "old";
    EXPECT_EQ(Call<test_exchange::f_ExFailedRecord_>(column, sizeof column), 0);
    // The buffer is emptied here, unlike after a failed open, where it is never passed to the
    // layer.
    EXPECT_STREQ(column, "");
    EXPECT_EQ(Call<test_exchange::f_ExClose_>(), 1);
}

// A folder, a pipe with no writer and an endless device: refused at once, none read.
TEST_F(ExchangeTest, ReadersRefuseWhatIsNotARegularFile) {
    Start();
    const std::string folder = PathOf("FOLDER.DBF");
    const std::string pipe = PathOf("PIPE.DBF");
    std::filesystem::create_directory(folder);
    // Opening a pipe for reading normally waits for a writer, so a reader that did not check first
    // would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {folder, pipe, std::string("/dev/zero")}) {
        // Both readers are tried on each path, since each format has to refuse it by the same
        // rule.
        for (const char* layout : {kDbfLayout, kTextLayout}) {
            SCOPED_TRACE(path + " " + layout);
            Host().transcript().Clear();
            EXPECT_TRUE(ReadFile(layout, path).empty());
            EXPECT_EQ(Notes(), std::vector<std::string>{"exchange: " + path + ": is not a regular file"});
        }
    }
}

// Made for the owner and group whatever the umask allows; a link at the name is replaced by the
// file, and what it pointed to stays as it was.
TEST_F(ExchangeTest, AFileWrittenIsTheOwnersAndGroupsAndReplacesALinkAtItsName) {
    Start();
    const std::string elsewhere = PathOf("ELSEWHERE.DBF");
    WriteBytes(elsewhere, "not to be touched");
    for (const char* layout : {kDbfLayout, kTextLayout}) {
        SCOPED_TRACE(layout);
        const std::string path = PathOf("LINKED.DBF");
        // Takes away what the previous layout left at the name; for a link it removes the link and
        // not its target. On the first pass there is nothing to remove.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(elsewhere, path);
        // With no umask the file gets exactly the permissions it is created with, so rights for
        // others would show in the check below.
        const mode_t umask = ::umask(0);
        const bool written = WriteFile(layout, path, {kEstimate});
        ::umask(umask);
        // Checked only after the umask is restored, because a failed assertion leaves the test at
        // once.
        ASSERT_TRUE(written);
        // Asks about the name itself; the status call below would follow a link to its target.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::group_write);
        EXPECT_EQ(ReadFile(layout, path), std::vector<FileRecord>{kEstimate});
        EXPECT_EQ(ReadBytes(elsewhere), "not to be touched");
    }
}

// A disk that takes no more (the file-size limit stands in for it): the close fails, no part of the
// new file is left, and the file of that name before stays whole.
TEST_F(ExchangeTest, AFileThatCannotBeWrittenWholeLeavesNothingAndTheOldFileStays) {
    Start();
    for (const char* layout : {kDbfLayout, kTextLayout}) {
        SCOPED_TRACE(layout);
        const std::string path = PathOf("FULL.DBF");
        ASSERT_TRUE(WriteFile(layout, path, {kEstimate}));
        const std::string before = ReadBytes(path);
        // Even at 17 bytes of name each, 2000 records come to 34000 bytes, far above the limit of
        // 4096 set below.
        const std::vector<FileRecord> many(2000, kEstimate);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard one is kept, so the old limit can be set again
        // afterwards.
        const rlimit small = {4096, limit.rlim_max};
        // By default this signal ends the process when a file passes the limit. Ignored, it lets
        // the write fail with an error the layer can handle.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool written = WriteFile(layout, path, many);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, signal);
        // Comes after limit and signal are restored, so that they cannot affect the reads below or
        // later tests.
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadBytes(path), before);
        size_t files = 0;
        // Looks for the name anywhere in the entry, so a temporary file with something added
        // before or after it would be counted too.
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().find("FULL.DBF") != std::string::npos) ++files;
        EXPECT_EQ(files, 1u) << "no part of the new file is left";
    }
}

// The header's day of the last change is the day the file is written, as the workstation's clock has it.
TEST_F(ExchangeTest, TheDbfHeaderCarriesTheDayItIsWritten) {
    Start();
    // The fourth value, 20, is the day of the month; the third, 5, is the weekday, as in the
    // Windows SYSTEMTIME layout.
    Host().system().SetClock(SystemTime{2026, 3, 5, 20, 10, 0, 0, 0});
    const std::string path = PathOf("DAY.DBF");
    ASSERT_TRUE(WriteFile(kDbfLayout, path, {kEstimate}));
    const std::string header = ReadBytes(path);
    // The header keeps the year as years since 1900, so 2026 is stored as 126.
    EXPECT_EQ(static_cast<int>(header.at(1)), 2026 - 1900);
    EXPECT_EQ(static_cast<int>(header.at(2)), 3);
    EXPECT_EQ(static_cast<int>(header.at(3)), 20);
}

TEST_F(ExchangeTest, DbfWithoutAColumnOfTheLayoutIsRefused) {
    Start();
    const std::string path = PathOf("FEW.DBF");
    // Makes a DBF file with NAME and SUMA only. Of the layout's missing columns, DOK comes first
    // and is the one the note names.
    FILE* made = ::popen(("dbfcreate '" + path + "' -s NAME 60 -n SUMA 15 2").c_str(), "r");
    ASSERT_NE(made, nullptr);
    ::pclose(made);
    // The tool puts .dbf in place of the extension it was given, so the file is renamed to the
    // name the test reads. The pipe is closed before this, which waits for the tool to finish.
    std::filesystem::rename(PathOf("FEW.dbf"), path);
    EXPECT_TRUE(ReadFile(kDbfLayout, path).empty());
    EXPECT_EQ(Notes(), std::vector<std::string>{"exchange: " + path + ": the file has no column DOK"});
}

TEST_F(ExchangeTest, ValueTheFileCannotHoldFailsTheWriteAndWritesNothingOfIt) {
    Start();
    const std::string path = PathOf("OUT.DBF");
    ASSERT_EQ(Call<test_exchange::f_ExLoadLayout_>(kDbfLayout), 1);
    ASSERT_EQ(Call<test_exchange::f_ExSetFile_>(path.c_str()), 1);
    ASSERT_EQ(Call<test_exchange::f_ExCreate_>(0), 1);
    // The letter "і" does not exist in code page 866, so the name cannot be stored.
    SetFields({"імпорт", 100, "", 0});
    EXPECT_EQ(Call<test_exchange::f_ExWrite_>(0), 0);
    // This many hundredths print as 17 digits, a point and 2 decimals, 20 characters for a column
    // of 15.
    SetFields({"Итог", 1000000000000000000, "", 0});
    EXPECT_EQ(Call<test_exchange::f_ExWrite_>(0), 0);
    EXPECT_EQ(Call<test_exchange::f_ExClose_>(), 0) << "a file short of a record is no file";
    // This note is expected twice: once from the write and again from the close, which repeats the
    // first refusal and not the last.
    const std::string refused = "exchange: " + path + ": column NAME: \"імпорт\" has a character outside code page 866";
    EXPECT_EQ(Notes(), (std::vector<std::string>{
                           refused, "exchange: " + path + ": column SUMA: \"10000000000000000.00\" is longer than 15",
                           refused}));
    // The refused records were the only ones and the close failed, so no file appears under the
    // name.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A file's texts go through one converter each way: a text it refuses leaves nothing behind for the
// texts after it.
TEST(CodePageConverterTest, OneConverterServesEveryTextOfAFileAfterARefusedOne) {
    // One text sent through the converter in one direction; the result counts only where converts
    // is true.
    struct Step {
        bool toPage;
        std::string text;
        bool converts;
        std::string result;
    };
    const std::string cp866Smeta = "\x91\xac\xa5\xe2\xa0";  // "Смета"
    // The order matters: the refused text stands between good ones, and both directions alternate
    // on the same converter, so a leftover from any step would spoil the next result.
    const Step steps[] = {
        {true, "Смета", true, cp866Smeta},
        {true, "імпорт", false, ""},
        {true, "Смета 2026", true, cp866Smeta + " 2026"},
        {true, "plain", true, "plain"},
        {false, cp866Smeta, true, "Смета"},
        {false, "\xf2\xf3", true, "Єє"},
        {false, "2026", true, "2026"},
        {false, cp866Smeta + "!", true, "Смета!"},
    };
    exchange::CodePageConverter converter(exchange::CodePage::kCp866);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        std::string out = "old";
        const bool converted =
            step.toPage ? converter.ToCodePage(step.text, out) : converter.FromCodePage(step.text, out);
        EXPECT_EQ(converted, step.converts);
        // What a refused text leaves in the output is not checked, so callers should not count on
        // it.
        if (step.converts) {
            EXPECT_EQ(out, step.result);
        }
    }
}

// A byte that is no character of the code page refuses its text only.
TEST(CodePageConverterTest, AByteOutsideTheCodePageRefusesItsTextOnly) {
    exchange::CodePageConverter converter(exchange::CodePage::kCp1251);
    std::string out;
    // A good text first, so that the refusal below meets a converter already in use.
    EXPECT_TRUE(converter.FromCodePage("\xd1\xec\xe5\xf2\xe0", out));
    EXPECT_EQ(out, "Смета");
    // 0x98 has no character in code page 1251, and the valid letter before it does not save the
    // text.
    EXPECT_FALSE(converter.FromCodePage("\xd1\x98", out));
    EXPECT_TRUE(converter.FromCodePage("\xb2\xb3", out));
    EXPECT_EQ(out, "Іі");
}

}  // namespace
}  // namespace velta::test

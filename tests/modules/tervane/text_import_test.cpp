// The import of estimate rows from a text file into the estimate in the header buffer: the
// question, the lines passed over or reported in the hint window, the rows of monthly and annual
// estimates, the user's file left as it was, and Esc.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/linker.h"
#include "import_fixture.h"
#include "quentar/file_service.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

// Replaces the module's hint line writer in the Esc case. It leaves key 27 pressed at the moment a
// line is reported and writes no "hint:" note, so the reported text is missing from that test's
// expected hints.
int HintAndEsc(const char*) {
    host::Host::Current()->windows().PressKey(27);
    return 1;
}

// The cases share one chosen estimate: record 900 of year 2026 and fund 0, with a single row
// already in it. The state has to be set before the import is called, because the routine gets no
// arguments and compares the file's lines with this state.
class TextImportTest : public ImportTest {
protected:
    const char* Module() const override { return "TestTervaneRoutines"; }
    void SetUp() override {
        ImportTest::SetUp();
        State().values->year = 2026;
        State().header->rcd = 900;
        State().header->fond = 0;
        Execute(
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_SumY) VALUES (1, 900, 120, 21, 11, 7, 0, 5)");
    }
    // Columns: YEAR;SK;KEKV;KPK;KOKPO;KFK;SUTV1 .. SUTV12;SUTVR
    static std::string Line(const std::string& codes, const std::string& sep = ";") {
        std::string line = codes;
        // The months run from 1.50 to 12.50 and add up to 84.00, while the line ends in 90.00. A
        // 90.00 in KshDet therefore shows that the total came from the last field and was not
        // added up from the months.
        for (int month = 1; month <= 12; ++month) line += sep + std::to_string(month) + ".50";
        return line + sep + "90.00";
    }
    // The file choice is queued before the call because the routine asks for the file while it
    // runs. The answer to its question must be pushed by the test beforehand for the same reason.
    int Run(const std::vector<std::string>& lines) {
        host::QueueFileChoice(WriteFile("ROWS.TXT", lines));
        return Call<routines::f_ImportTextRows_>();
    }
    // Keeps the notes that begin with "hint", in the order they were made, so opening, clearing,
    // lines, showing and closing are compared as one sequence.
    std::vector<std::string> Hints() {
        std::vector<std::string> hints;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.rfind("hint", 0) == 0) hints.push_back(note);
        return hints;
    }
    // Record 1 is the seeded row, so a larger number means a row the import wrote. Ordering by
    // record gives the order of writing, and 11 is the number of selected columns.
    std::vector<std::string> NewRows() {
        return Rows(
            "SELECT KshDet_KshRcd, KshDet_KRK, KshDet_SRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd, "
            "KshDet_KDBRcd,"
            " KshDet_Sum1, KshDet_Sum12, KshDet_SumI, KshDet_SumY FROM KshDet WHERE KshDet_Rcd > 1 ORDER BY KshDet_Rcd",
            11);
    }
};

TEST_F(TextImportTest, LinesAreWrittenPassedOverOrReportedAndTheFileStaysAsItWas) {
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    // Of the eleven lines two are written, five are reported and four are passed over without a
    // hint: the other year, the other fund, the missing KPKV and the missing EDRPOU. Each rejected
    // line has one reason, so a failure points at one check.
    const std::vector<std::string> lines = {
        Line("2026,0,2111,1011010,22222222,0", ","),  // commas read as semicolons; the row exists already
        Line("2026;0;9999;1011010;22222222;0"),       // unknown KEKV
        Line("2026;0;2120;1011099;22222222;0"),       // unknown KPKV
        Line("2026;0;2120;1011010;99999999;0"),       // unknown organisation
        Line("2026;0;2120;1011010;22222222;77"),      // unknown revenue code
        Line("2025;0;2111;1011010;22222222;0"),       // another year
        Line("2026;1;2111;1011010;22222222;0"),       // another fund
        Line("2026;0;2120;0;22222222;0"),             // no KPKV
        Line("2026;0;2120;1011010;;0"),               // no EDRPOU
        Line("2026;0;2120;1011010;22222222;11010100"),
        Line("2026;0;2130;1011020;22222222;0"),
    };
    // The result is 1 although nine lines were not written; rejected lines do not make the import
    // fail.
    EXPECT_EQ(Run(lines), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Вопрос: | Произвести импорт строк в выбранную смету?"});
    EXPECT_EQ(Hints(), (std::vector<std::string>{
                           "hint opened: QZSYS:HLP\\PRD",
                           "hint cleared",
                           "hint: Уже существует строка КЭКР: 2111 КПКР: 1011010 ЕГРПОУ: 22222222 КДБ: 0",
                           "hint: Не найден КЭКР: 9999",
                           "hint: Не найден КПКР: 1011099",
                           "hint: Не найдена организация. ЕГРПОУ: 99999999",
                           "hint: Не найден КДБ: 77",
                           "hint shown (60417)",
                           "hint closed",
                       }));
    // Codes are stored as record numbers: 2120 becomes 22, 1011010 becomes 11 and revenue code
    // 11010100 becomes 41, while a revenue code of 0 stays 0.
    EXPECT_EQ(NewRows(), (std::vector<std::string>{"900|120|2|22|11|7|41|1.50|12.50|90.00|90.00",
                                                   "900|120|2|23|12|7|0|1.50|12.50|90.00|90.00"}));
    // The line that matched the seeded row was reported and not merged into it: the sum is still
    // 5.00, not 90.00.
    EXPECT_EQ(Rows("SELECT KshDet_SumY FROM KshDet WHERE KshDet_Rcd = 1", 1), std::vector<std::string>{"5.00"});
    // Read in binary so that the bytes on disk are compared. The first 34 characters reach into
    // the first month's sum and still hold commas, so turning them into semicolons did not touch
    // the user's file.
    std::ifstream file(Host().config().dataRoot / "ROWS.TXT", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().substr(0, 34), "2026,0,2111,1011010,22222222,0,1.5");
}

TEST_F(TextImportTest, AnAnnualEstimateGetsTheYearSumOnly) {
    // With detail set to 1 the twelve months and their total stay 0.00 although the line supplies
    // them; only SumY takes the 90.00. Nothing is reported, so the hint window is opened and
    // closed but not shown.
    State().header->detail = 1;
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Run({Line("2026;0;2120;1011010;22222222;0")}), 1);
    EXPECT_EQ(NewRows(), std::vector<std::string>{"900|120|2|22|11|7|0|0.00|0.00|0.00|90.00"});
    EXPECT_EQ(Hints(), (std::vector<std::string>{"hint opened: QZSYS:HLP\\PRD", "hint cleared", "hint closed"}));
}

TEST_F(TextImportTest, NoToTheQuestionReadsNothingAndEscYesKeepsTheRowsWritten) {
    // No file choice is queued here: the routine returns 0 on the answer no, before it opens the
    // hint window.
    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_EQ(Call<routines::f_ImportTextRows_>(), 0);
    EXPECT_EQ(Hints(), std::vector<std::string>{});

    // Esc is pressed while the second line is reported: the third line's turn asks, and yes stops.
    Host().linker().HostModule("KAVUNE").Add<decl::kavune::f_HintStr_, &HintAndEsc>();
    // Answers are used in order: the first yes starts the import, the second confirms the break
    // after Esc.
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    // The third line is valid and would be written if the import went on, so its absence from
    // KshDet proves the stop. The result is still 1.
    EXPECT_EQ(Run({Line("2026;0;2120;1011010;22222222;0"), Line("2026;0;9999;1011010;22222222;0"),
                   Line("2026;0;2130;1011020;22222222;0")}),
              1);
    EXPECT_EQ(NewRows(), std::vector<std::string>{"900|120|2|22|11|7|0|1.50|12.50|90.00|90.00"});
    // The transcript was not cleared between the two calls, so the question from the refused
    // import comes first.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Вопрос: | Произвести импорт строк в выбранную смету?",
                                                    "Вопрос: | Произвести импорт строк в выбранную смету?",
                                                    "Сообщение | Прервать выполнение?"}));
    EXPECT_EQ(Hints(), (std::vector<std::string>{"hint opened: QZSYS:HLP\\PRD", "hint cleared", "hint shown (60417)",
                                                 "hint closed"}));
}

// A line the file cannot give stops the import, and so does a sum KshDet cannot hold exactly: the
// box and the hint line name the file, the line and the field, and the lines before it stay. A
// decimal comma reads as one value too many, since every ',' reads as ';'.
TEST_F(TextImportTest, ALineThatCannotBeTakenStopsTheImportAndSaysWhere) {
    std::string comma = Line("2026;0;2130;1011020;22222222;0");
    // The first "3.50" in the line is the third month. Splitting it into 3 and 50 gives 20 values
    // instead of 19, so the expected message names the record but no field.
    comma.replace(comma.find("3.50"), 4, "3,50");
    std::string large = Line("2026;0;2130;1011020;22222222;0");
    // The amount has 13 digits before the point and 2 after it. It replaces the last field, which
    // is why the message names SUTVR.
    large.replace(large.find("90.00"), 5, "1234567890123.45");
    const std::string path = (Host().config().dataRoot / "ROWS.TXT").string();
    const struct {
        const char* what;
        std::string line;
        std::string stop;
    } cases[] = {
        {"a decimal comma", comma, "Импорт остановлен. Файл: " + path + ", запись: 2."},
        {"a 15-digit sum", large, "Импорт остановлен. Файл: " + path + ", запись: 2, поле: SUTVR."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the seeded row and an empty transcript. Otherwise the first line
        // would already exist in the second case, and the boxes and hints of both cases would run
        // together.
        Execute("DELETE FROM KshDet WHERE KshDet_Rcd > 1");
        Host().transcript().Clear();
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        // The bad line stands between two good ones: the first must stay written and the third,
        // which differs from it by revenue code, must not be reached.
        EXPECT_EQ(Run({Line("2026;0;2120;1011010;22222222;0"), c.line, Line("2026;0;2120;1011010;22222222;11010100")}),
                  1);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Вопрос: | Произвести импорт строк в выбранную смету?",
                                                        "Ошибка | " + c.stop}));
        EXPECT_EQ(Hints(), (std::vector<std::string>{"hint opened: QZSYS:HLP\\PRD", "hint cleared", "hint: " + c.stop,
                                                     "hint shown (60417)", "hint closed"}));
        EXPECT_EQ(NewRows(), std::vector<std::string>{"900|120|2|22|11|7|0|1.50|12.50|90.00|90.00"});
    }
}

}  // namespace
}  // namespace velta::test

// The error reporter: the report's origin, the help paragraph by language, and trace reports.
#include "beta_exports.h"
#include "host_fixture.h"

namespace velta::test {
namespace {

namespace test_beta = decl::test_beta;

// The text starts with a line break because it follows the line number directly; the tests compare
// it whole with the tail of a report.
const char kHelpRussian[] =
    "\nДля того, чтобы скопировать текст в буфер обмена,\n"
    "нажмите \"Копировать\".\n"
    "Для того, чтобы сохранить информацию об ошибке для\n"
    "передачи разработчику, нажмите \"Отладка\"\n";
const char kHelpUkrainian[] =
    "\nДля того, щоб скопіювати текст в буфер обміну,\n"
    "натисніть \"Копіювати\".\n"
    "Для того, щоб зберегти інформацію про помилку для\n"
    "передачі розробнику, натисніть \"Налагодження\"\n";

// The text of a report up to and including ", Line: ", and what follows the line number.
struct Report {
    std::string head;
    // Empty when nothing follows the line number, and also when the text has no line part at all.
    std::string tail;
};

// Cuts the line number out, so that moving code in the reporting source does not change the
// expected texts. For example, "a, Line: 57\nhelp" gives the head "a, Line: " and the tail
// "\nhelp".
Report Split(const std::string& text) {
    size_t line = text.find(", Line: ");
    if (line == std::string::npos) return {text, {}};
    // 8 is the length of ", Line: ", so this is the position of the first digit.
    size_t after = line + 8;
    while (after < text.size() && std::isdigit(static_cast<unsigned char>(text[after]))) ++after;
    return {text.substr(0, line + 8), text.substr(after)};
}

class ErrorReports : public HostTest {
protected:
    void Start(uint8_t language, bool debug, bool developer) {
        host::HostConfig config = TestConfig();
        config.language = language;
        config.debug = debug;
        config.developer = developer;
        StartHost(config);
        ASSERT_EQ(Host().loader().Load("TestBeta"), 1);
    }
};

TEST_F(ErrorReports, ModeAndLanguageChooseWhatIsShown) {
    struct Case {
        int mode;
        uint8_t language;
        bool debug;
        bool developer;
        bool shown;
        const char* help;
    };
    // Language 1 selects the Russian paragraph and 2 the Ukrainian one. The paragraph appears only
    // in mode 0 without developer mode.
    const Case cases[] = {
        {0, 1, false, false, true, kHelpRussian},
        {0, 2, false, false, true, kHelpUkrainian},
        {0, 1, false, true, true, ""},    // developer mode: no help paragraph
        {1, 1, false, false, false, ""},  // trace without the debug flag: nothing
        {1, 2, true, false, true, ""},    // trace in debug mode: never with help
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " language " + std::to_string(c.language));
        Start(c.language, c.debug, c.developer);
        int answer = Call<test_beta::f_Report_>(c.mode);
        std::vector<host::Transcript::Entry> boxes = Boxes();
        if (!c.shown) {
            // The answer tells the caller whether a box was shown: 0 for a suppressed trace, 1 for
            // a report that appeared.
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(answer, 1);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, "Внимание!");
            Report report = Split(boxes[0].text);
            EXPECT_EQ(report.head,
                      "Report " + std::to_string(c.mode) + "\nsecond line\n\nOwner: f_Report_, File: beta.cpp, Line: ");
            EXPECT_EQ(report.tail, c.help);
        }
        // Each case starts a host with its own settings, so the previous one is ended here. The
        // test framework calls TearDown once more after the last case, so it has to bear being
        // repeated.
        TearDown();
    }
}

TEST_F(ErrorReports, ModeOtherThanZeroOrOneGivesNoMessageFunction) {
    Start(1, true, false);
    // Debug mode is on, so a trace would be shown; -1 therefore comes from the mode itself and
    // differs from the 0 of a suppressed trace.
    EXPECT_EQ(Call<test_beta::f_Report_>(2), -1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ErrorReports, ExtraUnlinkIsReportedAndTheCountStaysZero) {
    Start(1, false, false);
    // TestBeta does not link at start-up, so its count is already 0. The extra unlink answers 0
    // and does not take the count to -1.
    EXPECT_EQ(Call<test_beta::f_Unlink_>(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Error");
    Report report = Split(Boxes()[0].text);
    EXPECT_EQ(report.head,
              "XEnvUnlink\nЛишний вызов\nВызов в модуле TestBeta\n\nOwner: XEnvUnlink, File: env_link.cpp, Line: ");
    // Neither debug nor developer mode is set, so the run time's own report ends with the help
    // paragraph as well.
    EXPECT_EQ(report.tail, kHelpRussian);
    EXPECT_EQ(Call<test_beta::f_LinkCount_>(), 0);
}

}  // namespace
}  // namespace velta::test

/*
 * Checks the functions, the VNOCASE collation and the LIKE operator that give SQLite the text,
 * date and conversion rules of the original server. FoldText is called directly; the rest is
 * reached through SQL on an in-memory database, where one value is selected and compared as text.
 * Errors raised inside a function come back in the same way, as text starting with "error: ", so
 * good and bad input can share one table of cases.
 */
#include "sql/sqlite_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "memory_database.h"

namespace velta::sql {
namespace {

using testing::MemoryDatabase;

// Doubles no quotes, so the texts of the cases must not contain an apostrophe.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

TEST(FoldTextTest, FoldsLatinAndCyrillicCaseAndDropsTrailingBlanks) {
    EXPECT_EQ(FoldText("ҐАНОК Їжак Єва ІВАН Ёж ABC  "), "ґанок їжак єва іван ёж abc");
    EXPECT_EQ(FoldText("   "), "");
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the B would become part of the escape.
    EXPECT_EQ(FoldText("a\xFF"
                       "B"),
              "a\xFF"
              "b");  // invalid UTF-8 kept byte for byte
}

struct CollationCase {
    std::string left;
    std::string right;
    int sign;  // of left compared with right
};
// GoogleTest finds this by argument-dependent lookup and prints the pair in place of the raw bytes
// of the struct.
void PrintTo(const CollationCase& c, std::ostream* out) { *out << c.left << " vs " << c.right; }

class CollationTest : public ::testing::TestWithParam<CollationCase> {};

TEST_P(CollationTest, ComparesFoldedTextInAlphabetOrder) {
    MemoryDatabase db;
    const CollationCase& c = GetParam();
    // The COLLATE on the left operand governs the whole comparison, so the right side needs none.
    const std::string compare = Quote(c.left) + " COLLATE VNOCASE";
    EXPECT_EQ(db.Value("SELECT " + compare + " = " + Quote(c.right)), c.sign == 0 ? "1" : "0");
    // Two queries tell the three signs apart: 0 gives 1 and 0, -1 gives 0 and 1, and 1 gives 0 and
    // 0.
    EXPECT_EQ(db.Value("SELECT " + compare + " < " + Quote(c.right)), c.sign < 0 ? "1" : "0");
}

// Trailing blanks don't count but leading ones do, so " a" sorts before "a". Latin letters come
// before Cyrillic ones. Digits are compared one by one and not as numbers, so "Договір 2" comes
// after "Договір 10".
INSTANTIATE_TEST_SUITE_P(
    Pairs, CollationTest,
    ::testing::Values(CollationCase{"Київ ", "КИЇВ", 0}, CollationCase{"abc", "ABC   ", 0},
                      CollationCase{"ґанок", "ҐАНОК", 0}, CollationCase{"Єва", "єВА", 0}, CollationCase{" a", "a", -1},
                      CollationCase{"ab", "a", 1}, CollationCase{"г", "ґ", -1}, CollationCase{"ґ", "д", -1},
                      CollationCase{"е", "є", -1}, CollationCase{"є", "ж", -1}, CollationCase{"и", "і", -1},
                      CollationCase{"і", "ї", -1}, CollationCase{"ї", "й", -1}, CollationCase{"я", "a", 1},
                      CollationCase{"_", "A", -1}, CollationCase{"Z", "a", 1}, CollationCase{"z", "Ґ", -1},
                      // Texts that part inside a code point or after a common part of any length.
                      CollationCase{"Дж", "Ди", -1}, CollationCase{"ДЖ", "ди", -1}, CollationCase{"аї", "аи", 1},
                      CollationCase{"Договір 01", "ДОГОВІР 01", 0}, CollationCase{"Договір", "Договір 1", -1},
                      CollationCase{"Договір 2", "Договір 10", 1}));

TEST(CollationTest, OrdersUkrainianWordsAsTheAlphabetDoes) {
    MemoryDatabase db;
    // In lower case the letters ґ, є, і and ї have code points after я, so an order by code point
    // would put their words behind 'Ялта'. The rows go in unsorted so that the order can only come
    // from the collation.
    ASSERT_EQ(db.Exec("CREATE TABLE t(name TEXT COLLATE VNOCASE);"
                      "INSERT INTO t VALUES ('Ялта'),('їжак'),('Іван'),('Ґанок'),('Гора'),('Єва'),"
                      "('Ера'),('иній'),('Йод'),('Дім')"),
              "");
    std::vector<std::string> names;
    for (const auto& row : db.Rows("SELECT name FROM t ORDER BY name")) names.push_back(row[0]);
    EXPECT_THAT(names,
                ::testing::ElementsAre("Гора", "Ґанок", "Дім", "Ера", "Єва", "иній", "Іван", "їжак", "Йод", "Ялта"));
}

struct LikeCase {
    std::string text;
    std::string pattern;
    bool matches;
};
void PrintTo(const LikeCase& c, std::ostream* out) { *out << c.text << " LIKE " << c.pattern; }

class LikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeTest, MatchesAsTheServersDo) {
    MemoryDatabase db;
    const LikeCase& c = GetParam();
    EXPECT_EQ(db.Value("SELECT " + Quote(c.text) + " LIKE " + Quote(c.pattern)), c.matches ? "1" : "0");
}

// Trailing blanks are forgiven in the text but not in the pattern. A bracket that is never closed
// stands for itself, as in "[x". For "abcabd" and "%ab_" the first "ab" leaves text over after the
// "_", so the matcher has to go back and let % take "abc".
INSTANTIATE_TEST_SUITE_P(Patterns, LikeTest,
                         ::testing::Values(LikeCase{"Київ ", "КИЇВ", true}, LikeCase{"Київ", "КИЇВ ", false},
                                           LikeCase{"Київська", "київ%", true}, LikeCase{"ґанок", "_АНОК", true},
                                           LikeCase{"X60_Val", "x60_val", true}, LikeCase{"12,5", "%,%", true},
                                           LikeCase{"125", "%,%", false}, LikeCase{"Б", "[а-в]", true},
                                           LikeCase{"Г", "[а-в]", false}, LikeCase{"b", "[^abc]", false},
                                           LikeCase{"d", "[^abc]", true}, LikeCase{"[x", "[x", true},
                                           LikeCase{"abcabd", "%ab_", true}, LikeCase{"", "%", true},
                                           LikeCase{"abc", "a%%c", true}, LikeCase{"ab", "a%c", false}));

TEST(LikeTest, HonoursTheEscapeCharacterAndNull) {
    MemoryDatabase db;
    EXPECT_EQ(db.Value("SELECT '10%' LIKE '10!%' ESCAPE '!'"), "1");
    // The escaped % is an ordinary character, so '100' fails where a wildcard would have matched
    // it.
    EXPECT_EQ(db.Value("SELECT '100' LIKE '10!%' ESCAPE '!'"), "0");
    EXPECT_EQ(db.Value("SELECT 'a' LIKE 'a' ESCAPE '!!'"), "error: ESCAPE expression must be a single character");
    EXPECT_EQ(db.Value("SELECT NULL LIKE 'a'"), "NULL");
    EXPECT_EQ(db.Value("SELECT 'Київ' NOT LIKE 'к%'"), "0");
}

TEST(DateFunctionsTest, SplitIsoDatesAndRejectOtherText) {
    MemoryDatabase db;
    EXPECT_EQ(db.Value("SELECT year('2024-03-15') || '/' || month('2024-03-15') || '/' || "
                       "day('2024-03-15 10:20:30')"),
              "2024/3/15");
    EXPECT_EQ(db.Value("SELECT year(NULL)"), "NULL");
    EXPECT_EQ(db.Value("SELECT month('15.03.2024')"), "error: '15.03.2024' is not a date");
    // The text has the right shape, but February has no 30th day: the calendar is checked, not
    // only the digits.
    EXPECT_EQ(db.Value("SELECT day('2024-02-30')"), "error: '2024-02-30' is not a date");
}

TEST(DateFunctionsTest, GetDateIsTheCurrentLocalDateTime) {
    MemoryDatabase db;
    const std::string now = db.Value("SELECT getdate()");
    // The value changes from run to run, so only its shape is checked, down to the milliseconds.
    EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})"))) << now;
    // year() must be able to read what getdate() writes, and the comparison uses local time
    // because UTC can be in another year around New Year.
    EXPECT_EQ(db.Value("SELECT year(getdate()) = CAST(strftime('%Y', 'now', 'localtime') AS INTEGER)"), "1");
}

TEST(IsNumericTest, AcceptsWhatConvertsToANumber) {
    MemoryDatabase db;
    // The first text is pasted into the SQL as it stands, so its inner quotes decide whether the
    // function gets text or a number. NULL answers 0, not NULL, which lets a filter compare the
    // result with 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'12'", "1"}, {"' -1.5 '", "1"}, {"'1e5'", "1"}, {"'.5'", "1"}, {"12", "1"},   {"1.25", "1"}, {"'+'", "0"},
        {"'-'", "0"},  {"'1,5'", "0"},    {"'12a'", "0"}, {"''", "0"},   {"'1e'", "0"}, {"NULL", "0"}};
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(db.Value("SELECT isnumeric(" + argument + ")"), expected) << argument;
    }
}

TEST(ConvertTest, ConvertsToTheServerTypes) {
    MemoryDatabase db;
    // Each left text is a whole argument list. int cuts towards zero, so -2.9 gives -2, while
    // numeric rounds halves away from zero: 2.5 gives 3 and -2.25 gives -2.3. Lengths count
    // characters and not bytes, so varchar(3) keeps "Киї". numeric(3,1) has room for two digits
    // before the point, so 100 overflows. Text that is no date passes through a date style
    // unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'varchar(10)', '2024-03-05', 4", "05.03.24"},
        {"'varchar(10)', '2024-03-05', 104", "05.03.2024"},
        {"'varchar(8)', '2024-03-05', 112", "20240305"},
        {"'varchar(8)', '2024-03-05', 1", "03/05/24"},
        {"'varchar(10)', '2024-03-05', 102", "2024.03.05"},
        {"'varchar(30)', '2024-03-05', 120", "2024-03-05 00:00:00"},
        {"'varchar(10)', 'not a date', 4", "not a date"},
        {"'varchar(3)', 'Київ'", "Киї"},
        {"'char(5)', 'ab'", "ab   "},
        {"'varchar', 42", "42"},
        {"'varchar(max)', 1.5", "1.5"},
        {"'int', ' 12 '", "12"},
        {"'int', -2.9", "-2"},
        {"'numeric(10,0)', 2.5", "3"},
        {"'decimal(10,1)', '-2.25'", "-2.3"},
        {"'float', '1e2'", "100.0"},
        {"'int', NULL", "NULL"},
        {"'int', 'x1'", "error: convert(): 'x1' is not a valid int"},
        {"'tinyint', 300", "error: convert(): 300 is out of range for tinyint"},
        {"'numeric(3,1)', 100", "error: convert(): 100 overflows numeric(3,1)"},
        {"'varchar(10)', '2024-03-05', 7", "error: convert(): date style 7 is not supported"},
        {"'datetime', '2024-03-05'", "error: convert(): type 'datetime' is not supported"},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(db.Value("SELECT convert(" + arguments + ")"), expected) << arguments;
    }
}

TEST(TextFunctionsTest, ConcatAndCaseMappingHandleCyrillicAndNull) {
    MemoryDatabase db;
    // A NULL argument counts as empty text here, whereas SQLite's || would make the whole result
    // NULL.
    EXPECT_EQ(db.Value("SELECT concat('Фільтр - ', NULL, 7)"), "Фільтр - 7");
    // SQLite's built-in upper and lower change only ASCII letters, so these results need the
    // replacements.
    EXPECT_EQ(db.Value("SELECT upper('київ ґанок їжак єва ёж abc')"), "КИЇВ ҐАНОК ЇЖАК ЄВА ЁЖ ABC");
    EXPECT_EQ(db.Value("SELECT lower('КИЇВ ҐАНОК ЇЖАК ЄВА ЁЖ ABC')"), "київ ґанок їжак єва ёж abc");
    EXPECT_EQ(db.Value("SELECT upper(NULL)"), "NULL");
}

}  // namespace
}  // namespace velta::sql

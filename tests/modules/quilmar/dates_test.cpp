// The budget module's date record through TestQuilmarRoutines: construction, steps by days, months,
// years and weeks, week numbers and the texts with the kernel's month names.
#include <string>

#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/records.h"

namespace velta::test {
namespace {

namespace test_quilmar_routines = decl::test_quilmar_routines;

// Turns a day, month and year into the platform's 16-bit day number and checks what the module
// makes of that number. Number gets it from the module itself, so the tests for steps, weeks and
// texts rest on f_DateFromDMY_ working. Text goes through Number too, then asks for the written
// form. Shown flattens a returned record into one string, which lets a table of cases hold its
// expected dates as plain text. Number 0 stands for "no date" throughout.
struct Date {
    uint16_t day, month, year;
};

class QuilmarDatesTest : public QuilmarTest {
protected:
    void SetUp() override { Start("TestQuilmarRoutines"); }
    uint16_t Number(Date date) {
        test_quilmar_routines::DateParts parts;
        Call<test_quilmar_routines::f_DateFromDMY_>(int32_t{date.day}, int32_t{date.month}, int32_t{date.year}, &parts);
        return parts.number;
    }
    std::string Text(Date date, int32_t kind) {
        char text[128] = {};
        Call<test_quilmar_routines::f_DateText_>(Number(date), kind, text, sizeof text);
        return text;
    }
};

// A real date gives "5.3.2024". Number 0 adds " no date", so a record with zeroed parts but a
// leftover number does not pass for the empty one.
std::string Shown(const test_quilmar_routines::DateParts& parts) {
    return std::to_string(parts.day) + "." + std::to_string(parts.month) + "." + std::to_string(parts.year) +
           (parts.number == 0 ? " no date" : "");
}

TEST_F(QuilmarDatesTest, AnEmptyOrImpossibleDateGivesTheEmptyRecord) {
    struct Case {
        const char* name;
        int32_t day, month, year;
    };
    const Case cases[] = {
        {"zeros", 0, 0, 0}, {"day 0", 0, 3, 2024}, {"month 13", 5, 13, 2024}, {"30 February", 30, 2, 2024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with ones so that a call which leaves the record alone shows "1.1.1" and fails.
        test_quilmar_routines::DateParts parts{1, 1, 1, 1};
        Call<test_quilmar_routines::f_DateFromDMY_>(c.day, c.month, c.year, &parts);
        EXPECT_EQ(Shown(parts), "0.0.0 no date");
    }
    test_quilmar_routines::DateParts parts{1, 1, 1, 1};
    Call<test_quilmar_routines::f_DateFromNum_>(0u, &parts);
    EXPECT_EQ(Shown(parts), "0.0.0 no date");
    // Number 0 still yields a text: two zeros, the space and no month name.
    EXPECT_EQ(Text({0, 0, 0}, 1), "00 ");
}

TEST_F(QuilmarDatesTest, ANumberAboveSixteenBitsUsesItsLowSixteen) {
    test_quilmar_routines::DateParts parts;
    // The sum is 32 bits wide and differs from the plain number only in bit 16, so dropping the
    // high half must give back 5 March.
    Call<test_quilmar_routines::f_DateFromNum_>(0x10000u + Number({5, 3, 2024}), &parts);
    EXPECT_EQ(Shown(parts), "5.3.2024");
    // Here the low sixteen bits are all zero, which makes a nonzero argument an empty date.
    Call<test_quilmar_routines::f_DateFromNum_>(0x10000u, &parts);
    EXPECT_EQ(Shown(parts), "0.0.0 no date");
}

TEST_F(QuilmarDatesTest, StepsFollowThePlatformsCalendar) {
    struct Case {
        const char* name;
        Date from;
        int32_t step;  // 0 days, 1 months, 2 years, 3 weeks
        int32_t count;
        // Affects week steps. From Wednesday 3 January 2024 one week gives Monday the 8th with 0,
        // and Wednesday the 10th with 1.
        uint8_t keepWeekday;
        const char* to;
    };
    // 1 January 2024 is a Monday, the first day of a week.
    const Case cases[] = {
        {"a day back across a year end", {1, 1, 2025}, 0, -1, 0, "31.12.2024"},
        {"a day back across a month end", {1, 3, 2024}, 0, -1, 0, "29.2.2024"},
        {"a month from the 31st", {31, 1, 2024}, 1, 1, 0, "29.2.2024"},
        {"a year from 29 February", {29, 2, 2024}, 2, 1, 0, "28.2.2025"},
        {"years back", {15, 6, 2024}, 2, -3, 0, "15.6.2021"},
        {"a week from a Monday", {1, 1, 2024}, 3, 1, 0, "8.1.2024"},
        {"a week from a Wednesday goes to Monday", {3, 1, 2024}, 3, 1, 0, "8.1.2024"},
        {"two weeks from a Sunday", {7, 1, 2024}, 3, 2, 0, "15.1.2024"},
        {"a week keeping the weekday", {3, 1, 2024}, 3, 1, 1, "10.1.2024"},
        {"no weeks", {3, 1, 2024}, 3, 0, 0, "3.1.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_quilmar_routines::DateParts parts;
        // Month and year steps end on the last day of a shorter month: 31 January plus one month
        // is 29 February. A count of 0 returns the day itself, even for weeks, without moving it
        // to a Monday.
        Call<test_quilmar_routines::f_DateStep_>(Number(c.from), c.step, c.count, c.keepWeekday, &parts);
        EXPECT_EQ(Shown(parts), c.to);
    }
}

// Weeks start on Monday. A partial first week is week 1 in 2025, which begins on a Wednesday, but
// week 0 in 2022 and 2023, which begin on Saturday and Sunday. 31 December 2024 is day 366, so 52
// whole weeks lie before its week and it is in week 53.
TEST_F(QuilmarDatesTest, WeeksCountFromTheFirstFullWeekOrThePartialOne) {
    struct Case {
        Date date;
        int week;
    };
    const Case cases[] = {
        // 2024 begins on the first day of a week: 1 to 7 January are week 1.
        {{1, 1, 2024}, 1},
        {{7, 1, 2024}, 1},
        {{8, 1, 2024}, 2},
        {{31, 12, 2024}, 53},
        // 2022 begins on the sixth day: 1 and 2 January are week 0.
        {{1, 1, 2022}, 0},
        {{2, 1, 2022}, 0},
        {{3, 1, 2022}, 1},
        {{10, 1, 2022}, 2},
        // 2023 begins on the seventh day; 2025 on the third.
        {{1, 1, 2023}, 0},
        {{2, 1, 2023}, 1},
        {{5, 1, 2025}, 1},
        {{6, 1, 2025}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.day) + "." + std::to_string(c.date.month) + "." +
                     std::to_string(c.date.year));
        EXPECT_EQ(Call<test_quilmar_routines::f_WeekOfYear_>(Number(c.date)), c.week);
    }
}

TEST_F(QuilmarDatesTest, TheLongDateAndTheMonthCaptionUseTheKernelsMonthName) {
    EXPECT_EQ(Text({5, 3, 2024}, 0), "05 Март 2024");
    EXPECT_EQ(Text({5, 3, 2024}, 1), "05 Март");
    EXPECT_EQ(Text({28, 9, 1999}, 0), "28 Сентябрь 1999");
    // One kernel call for each of the three texts above.
    EXPECT_EQ(CallsOf("MALTORN.f_Month_(").size(), 3u);
}

TEST_F(QuilmarDatesTest, TheKernelNamesTheMonthInTheUsersLanguage) {
    struct Case {
        uint8_t language;
        int month, form;
        const char* name;
    };
    const Case cases[] = {
        {1, 3, 0, "Март"},    {1, 3, 1, "марта"},    {1, 12, 0, "Декабрь"},   {1, 5, 1, "мая"}, {2, 3, 0, "Березень"},
        {2, 3, 1, "березня"}, {2, 12, 0, "Грудень"}, {2, 11, 1, "листопада"}, {2, 13, 0, ""},   {2, 3, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.month) + " " + std::to_string(c.form));
        // Changed while the module is running, so the kernel has to read the language at each
        // call, not once at the start.
        Host().systemInfo().language = c.language;
        // The "x" proves that a refused month or form empties the buffer and does not merely
        // answer 0.
        char name[112] = "x";
        EXPECT_EQ(Call<decl::maltorn::f_Month_>(c.month, c.form, name), c.name[0] != '\0' ? 1 : 0);
        EXPECT_STREQ(name, c.name);
    }
    Host().systemInfo().language = kLanguageUkrainian;
    // The long date takes form 0, "Березень", not the inflected "березня" of form 1.
    EXPECT_EQ(Text({5, 3, 2024}, 0), "05 Березень 2024");
}

}  // namespace
}  // namespace velta::test

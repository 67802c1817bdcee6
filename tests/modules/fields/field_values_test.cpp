// Field values through the run time: sizes and classes, assignment between types, exact addition
// and division, the set test, and the stack check at shut-down.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "field_fixture.h"
#include "values/dates.h"
#include "values/field_storage.h"
#include "velta/abi/utf8.h"

namespace velta::test {
namespace {

namespace test_fields = decl::test_fields;

// Drives the field procedures of the TestFields module with Field objects whose storage the test
// owns, then compares the bytes or number left in the destination. The fixture loads the module
// before each test, so Call can reach its exports at once. Most operations are followed by a Depth
// check, because a wrong balance on the module's value stack would not show in the destination.
// The tests of left-over values work the other way round: they leave something behind on purpose,
// unload the module and read the message boxes it raised.
TEST_F(FieldsTest, SizesAndClassesOfEveryType) {
    // Written out by hand instead of taken from FieldTypeSize, which already sizes the Field
    // storage, so the module is checked against a second source. A type up to 0x87 that is not
    // listed is expected to take 1 byte; type 0 is listed because its size is 0.
    const std::map<uint32_t, size_t> listedSizes = {
        {0x00, 0}, {0x02, 2}, {0x03, 4},  {0x04, 4},  {0x05, 8}, {0x06, 8}, {0x07, 2},  {0x0E, 16},
        {0x12, 2}, {0x13, 4}, {0x14, 8},  {0x15, 8},  {0x18, 4}, {0x19, 4}, {0x51, 2},  {0x52, 4},
        {0x53, 6}, {0x54, 8}, {0x56, 2},  {0x57, 4},  {0x58, 6}, {0x59, 8}, {0x5A, 2},  {0x5B, 2},
        {0x5C, 4}, {0x5D, 4}, {0x5E, 12}, {0x83, 19}, {0x85, 6}, {0x86, 6}, {0x87, 16},
    };
    // 99 is the answer expected for a type that belongs to none of the classes 1 to 4, for example
    // 0x05 or 0x88.
    auto expectedClass = [](uint32_t type) {
        if (type == 0x02 || type == 0x03 || (type >= 0x10 && type <= 0x15) || (type >= 0x50 && type <= 0x59)) return 2;
        if (type == 0x80 || type == 0x81) return 1;
        if (type == 0x07 || type == 0x5A) return 3;
        return type == 0x5B ? 4 : 99;
    };
    // The loop runs one past 0x87 to cover a type out of range: 0x86 gives 6 from the table, 0x16
    // gives the default 1, and 0x88 gives 0. Raw and text fields are skipped because their size
    // depends on the length, and are checked separately below.
    for (uint32_t type = 0; type <= 0x88; ++type) {
        if (type == kTypeBytes || type == kTypeText) continue;
        SCOPED_TRACE(type);
        Field field(type);
        const size_t expected = type > 0x87 ? 0 : (listedSizes.contains(type) ? listedSizes.at(type) : 1);
        EXPECT_EQ(Call<test_fields::XFldSize>(&field.fd, size_t{1}), expected);
        EXPECT_EQ(Call<test_fields::XFldTypeClass>(type), expectedClass(type));
    }
    Field text(kTypeText, 50);
    Field raw(kTypeBytes, 16);
    EXPECT_EQ(Call<test_fields::XFldSize>(&text.fd, size_t{1}), 4u * 50 + 1);  // UTF-8: 4 bytes a character
    EXPECT_EQ(Call<test_fields::XFldSize>(&raw.fd, size_t{1}), 16u);
    EXPECT_EQ(Call<test_fields::XFldTypeClass>(uint32_t{kTypeText}), 1);
    EXPECT_EQ(Call<test_fields::XFldTypeClass>(uint32_t{kTypeBytes}), 1);
}

// What a destination holds: its text for texts, its bytes in hex for raw values, else the stored integer.
std::string Show(const Field& field) {
    if (field.fd.type == kTypeText) return field.Text();
    if (field.fd.type == kTypeBytes) {
        std::string hex;
        // Two hex digits and the terminator.
        char byte[3];
        for (size_t i = 0; i < field.fd.length; ++i) {
            // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed;
            // it would then print as ffffff80 and be cut to "ff".
            std::snprintf(byte, sizeof byte, "%02x", static_cast<uint8_t>(field.storage[i]));
            hex += byte;
        }
        return hex;
    }
    // The default branch reads eight bytes, so one-byte types must not be passed here; the
    // assignment test reads those itself.
    switch (FieldTypeSize(field.fd.type)) {
        case 2:
            // Only these three types are read as signed. The other two-byte types, dates and times
            // among them, are unsigned, and a day number above 32767 would otherwise show as
            // negative.
            return std::to_string(field.fd.type == kTypeInt16 || field.fd.type == 0x51 || field.fd.type == 0x56
                                      ? int64_t{field.Get<int16_t>()}
                                      : int64_t{field.Get<uint16_t>()});
        case 4:
            return std::to_string(field.Get<int32_t>());
        default:
            return std::to_string(field.Get<int64_t>());
    }
}

TEST_F(FieldsTest, AssignmentConvertsByTheDestinationsClass) {
    const uint16_t feb1 = values::MakeDate(1, 2, 2024);
    struct Case {
        const char* name;
        uint32_t toType;
        uint16_t toLength;
        uint8_t toDecimals;
        uint32_t fromType;
        uint16_t fromLength;
        uint8_t fromDecimals;
        std::function<void(Field&)> fill;
        std::string expected;
    };
    // Numbers are stored as integers scaled by the field's decimals. So 12345 with three decimals
    // reads "12.345", 150 with two is 1.50 and rounds to 2, and the integer 7 becomes 700 in a sum
    // with two. Raw sources are not scaled: the bytes of 0x0102 arrive as 258, and a date takes
    // just the low two bytes of 0xAABB1234. A time counts minutes, so 10:30 is 10 * 60 + 30 = 630.
    const Case cases[] = {
        {"date to text", kTypeText, 10, 0, kTypeDate, 0, 0, [&](Field& f) { f.Set(feb1); }, "01.02.2024"},
        {"sum to text", kTypeText, 10, 0, kTypeSum, 0, 3, [](Field& f) { f.Set(int64_t{12345}); }, "12.345"},
        {"text cut by characters", kTypeText, 5, 0, kTypeText, 20, 0, [](Field& f) { f.SetText("Жёлтый цвет"); },
         "Жёлты"},
        {"text read up to its own length", kTypeText, 10, 0, kTypeText, 3, 0, [](Field& f) { f.SetText("Жёлтый"); },
         "Жёл"},
        {"text without a terminator in its storage", kTypeText, 10, 0, kTypeText, 2, 0,
         [](Field& f) { std::fill(f.storage.begin(), f.storage.end(), 'a'); }, "aa"},
        {"text to raw", kTypeBytes, 4, 0, kTypeText, 10, 0, [](Field& f) { f.SetText("ab"); }, "61620000"},
        {"text number to sum", kTypeSum, 0, 2, kTypeText, 10, 0, [](Field& f) { f.SetText(" 12.50 "); }, "1250"},
        {"sum rounds into an integer", kTypeInt32, 0, 0, kTypeSum, 0, 2, [](Field& f) { f.Set(int64_t{150}); }, "2"},
        {"negative half rounds away from zero", kTypeInt32, 0, 0, kTypeSum, 0, 2,
         [](Field& f) { f.Set(int64_t{-250}); }, "-3"},
        {"integer to sum", kTypeSum, 0, 2, kTypeInt16, 0, 0, [](Field& f) { f.Set(int16_t{7}); }, "700"},
        {"raw to sum copies bytes", kTypeSum, 0, 2, kTypeBytes, 2, 0, [](Field& f) { f.Set(uint16_t{0x0102}); }, "258"},
        {"date to integer", kTypeInt32, 0, 0, kTypeDate, 0, 0, [&](Field& f) { f.Set(feb1); }, std::to_string(feb1)},
        {"text to date", kTypeDate, 0, 0, kTypeText, 10, 0, [](Field& f) { f.SetText("01.02.2024"); },
         std::to_string(feb1)},
        {"raw to date copies 2 bytes", kTypeDate, 0, 0, kTypeBytes, 4, 0, [](Field& f) { f.Set(uint32_t{0xAABB1234}); },
         std::to_string(0x1234)},
        {"text to time", kTypeTime, 0, 0, kTypeText, 5, 0, [](Field& f) { f.SetText("10:30"); }, "630"},
        {"other type, same type", 0x16, 0, 0, 0x16, 0, 0, [](Field& f) { f.Set(uint8_t{9}); }, "9"},
        {"other type, different type", 0x16, 0, 0, 0x17, 0, 0, [](Field& f) { f.Set(uint8_t{9}); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New storage is all zeros, which is why the row with two different one-byte types expects
        // "0": nothing is carried over, yet the call still returns true.
        Field to(c.toType, c.toLength, c.toDecimals);
        Field from(c.fromType, c.fromLength, c.fromDecimals);
        c.fill(from);
        EXPECT_TRUE(Call<test_fields::XFldAssign>(&to.fd, static_cast<const MeroFD*>(&from.fd)));
        // One-byte destinations are read directly because Show would read eight bytes from their
        // storage. Text and raw types are excluded by name, since their size follows from the
        // length and Show handles them first.
        if (FieldTypeSize(c.toType) == 1 && c.toType != kTypeText && c.toType != kTypeBytes)
            EXPECT_EQ(std::to_string(to.Get<uint8_t>()), c.expected);
        else
            EXPECT_EQ(Show(to), c.expected);
        EXPECT_EQ(Depth(), 0);
    }
    // Has the same type as the destination, so its kind is the only reason for the assignment to
    // be refused. A null source is refused as well.
    Field table(kTypeSum);
    table.fd.kind = kFdProcedure;
    Field sum(kTypeSum);
    EXPECT_FALSE(Call<test_fields::XFldAssign>(&sum.fd, static_cast<const MeroFD*>(nullptr)));
    EXPECT_FALSE(Call<test_fields::XFldAssign>(&sum.fd, static_cast<const MeroFD*>(&table.fd)));
}

// A number, date or time into a field of its own type and scale keeps every bit, the extremes and
// negative values too; a scale the value stack cannot hold leaves the destination as it was.
TEST_F(FieldsTest, AssignmentIntoTheSameTypeAndScaleKeepsTheValue) {
    struct Case {
        const char* name;
        uint32_t type;
        uint8_t decimals;
        int64_t value;
        bool copied;
    };
    // In the row with 19 decimals the call still returns true, so the unchanged destination is the
    // only sign that nothing was copied.
    const Case cases[] = {
        {"int16 lowest", kTypeInt16, 0, INT16_MIN, true},
        {"int32 highest", kTypeInt32, 0, INT32_MAX, true},
        {"int64 lowest", kTypeInt64, 0, INT64_MIN, true},
        {"1-byte number", kTypeByteNumber, 1, -7, true},
        {"2-byte number with decimals", kTypeShort, 2, -32768, true},
        {"4-byte number", kTypeLongNumber, 3, INT32_MAX, true},
        {"qword", kTypeQword, 4, -1, true},
        {"sum of cents", kTypeSum, 2, -123456789, true},
        {"sum at the largest scale", kTypeSum, 18, INT64_MAX, true},
        {"sum beyond the largest scale", kTypeSum, 19, 5, false},
        {"date", kTypeDate, 0, 0xFFFF, true},
        {"time", kTypeTime, 0, 1439, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field to(c.type, 0, c.decimals);
        Field from(c.type, 0, c.decimals);
        // A pattern that differs from the source values, so a destination left alone cannot be
        // mistaken for one that was written.
        std::memset(to.storage.data(), 0x5A, to.storage.size());
        // Copies as many bytes as the type holds, starting at the low end on a little-endian
        // machine: -7 in a one-byte field becomes 0xF9.
        std::memcpy(from.storage.data(), &c.value, from.storage.size());  // its low bytes
        const std::vector<char> before = to.storage;
        EXPECT_TRUE(Call<test_fields::XFldAssign>(&to.fd, static_cast<const MeroFD*>(&from.fd)));
        EXPECT_EQ(to.storage, c.copied ? from.storage : before);
        EXPECT_EQ(Depth(), 0);
    }
}

TEST_F(FieldsTest, AdditionIsExactInTheFieldsOwnType) {
    struct Case {
        const char* name;
        int64_t a;
        int64_t b;
        uint8_t decimals;
        int64_t sum;
    };
    // The values are in units of the last decimal: with two decimals 10^12 is 100000000000000, and
    // adding 0.01 must change the final digit only.
    const Case cases[] = {
        {"1.50 + 2.25", 150, 225, 2, 375},
        {"0.1 + 0.2", 1, 2, 1, 3},
        {"10^12 + 0.01", 100000000000000, 1, 2, 100000000000001},
        {"-1.25 + 0.50", -125, 50, 2, -75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field a(kTypeSum, 0, c.decimals);
        Field b(kTypeSum, 0, c.decimals);
        a.Set(c.a);
        b.Set(c.b);
        EXPECT_TRUE(Call<test_fields::XFldAdd>(&a.fd, static_cast<const MeroFD*>(&b.fd)));
        EXPECT_EQ(a.Get<int64_t>(), c.sum);
        // The sum goes into the first field; the second operand must come back unchanged.
        EXPECT_EQ(b.Get<int64_t>(), c.b);
        EXPECT_EQ(Depth(), 0);
    }
    Field narrow(kTypeInt16);
    narrow.Set(int16_t{30000});
    // The same descriptor serves as both operands. 30000 + 30000 = 60000 exceeds the int16 maximum
    // of 32767, so the call must fail, keep 30000 in the field and still leave the stack empty.
    EXPECT_FALSE(Call<test_fields::XFldAdd>(&narrow.fd, static_cast<const MeroFD*>(&narrow.fd)));
    EXPECT_EQ(narrow.Get<int16_t>(), 30000);
    EXPECT_EQ(Depth(), 0);
}

TEST_F(FieldsTest, DivisionByZeroLeavesZero) {
    struct Case {
        int64_t a;
        int64_t b;
        int64_t quotient;
    };
    // With two decimals these are 10.00 / 4.00 = 2.50, then a zero divisor, then -1.00 / 3.00 =
    // -0.33. The zero divisor must give 0 and kStackOk, not an error.
    for (const Case& c : {Case{1000, 400, 250}, Case{1000, 0, 0}, Case{-100, 300, -33}}) {
        SCOPED_TRACE(c.b);
        Field a(kTypeSum, 0, 2);
        Field b(kTypeSum, 0, 2);
        a.Set(c.a);
        b.Set(c.b);
        EXPECT_EQ(Call<test_fields::f_DivOrZero_>(&a.fd, static_cast<const MeroFD*>(&b.fd)), kStackOk);
        EXPECT_EQ(a.Get<int64_t>(), c.quotient);
        // Matters most for the zero divisor: the platform's Div keeps both operands when it fails,
        // and any such leftovers would be counted here.
        EXPECT_EQ(Depth(), 0);
    }
}

TEST_F(FieldsTest, SetTest) {
    // Text counts as set by its first character alone, so the 'x' after an empty first byte is
    // ignored. A raw field counts as set if a byte anywhere is nonzero, even the last one.
    Field laterOnly(kTypeText, 4);
    laterOnly.storage[1] = 'x';
    Field raw(kTypeBytes, 4);
    raw.storage[3] = 1;
    Field zero(kTypeSum, 0, 2);
    Field negative(kTypeSum, 0, 2);
    negative.Set(int64_t{-1});
    Field noDate(kTypeDate);
    // -2 for a null descriptor is distinct from 0, so a caller can tell a missing field from an
    // empty one.
    const struct {
        const char* name;
        const MeroFD* fd;
        int16_t expected;
    } cases[] = {{"text with an empty first character", &laterOnly.fd, 0},
                 {"raw with a late byte", &raw.fd, 1},
                 {"zero sum", &zero.fd, 0},
                 {"negative sum", &negative.fd, 1},
                 {"no date", &noDate.fd, 0},
                 {"null", nullptr, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call<test_fields::XFldIsSet>(c.fd), c.expected);
    }
    EXPECT_EQ(Depth(), 0);
}

TEST_F(FieldsTest, ValuesLeftOnTheStackAreReportedOnceAtShutDown) {
    Call<test_fields::f_LeaveTwo_>();
    // Unloading triggers the check. The whole message list is compared, so a second report would
    // fail the test as well as a missing one.
    ASSERT_EQ(Host().loader().Unload("TestFields"), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"TestFields\nИз стека не извлечено 7.25"});
}

TEST_F(FieldsTest, DataManagerDescriptorsHaveTheirOwnStorageUntilFreed) {
    MeroFD* fd = Call<test_fields::DmCreateFD>(uint32_t{kTypeText}, uint16_t{10}, uint8_t{0}, "tmpName", 0, 0);
    ASSERT_NE(fd, nullptr);
    EXPECT_STREQ(fd->name, "tmpName");
    // The two top flag bits must be clear on a new descriptor.
    EXPECT_EQ(fd->flags & 0xC0000000u, 0u);
    // Fills the full capacity without writing a terminator, so the zero byte checked next must
    // have been there since creation.
    std::memset(fd->storage, 'x', kBytesPerChar * 10);  // room for 10 characters
    EXPECT_EQ(static_cast<char*>(fd->storage)[kBytesPerChar * 10], '\0');
    EXPECT_EQ(Call<test_fields::DmFreeFD>(fd), 1);
    // This descriptor did not come from DmCreateFD, so DmFreeFD must refuse it with 0; its storage
    // belongs to the Field.
    Field own(kTypeSum);
    EXPECT_EQ(Call<test_fields::DmFreeFD>(&own.fd), 0);
}

TEST_F(FieldsTest, FieldValuesLeftAreReportedAndTheListDestroyed) {
    // Three values are taken and none is cleared, so the unload must raise one message with the
    // count 3 rather than three messages. The list behind them is destroyed exactly once.
    EXPECT_EQ(Call<test_fields::f_FieldValues_>(3), 3);
    ASSERT_EQ(Host().loader().Unload("TestFields"), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"TestFields \nНе вызван s_FldVal_Clear 3 раз"});
    EXPECT_EQ(CountCalls("QUENTAR.s_ListObject_Destroy_(ptr)"), 1u);
}

}  // namespace
}  // namespace velta::test

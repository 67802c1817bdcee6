/*
 * Round-trips integers through raw field storage and checks the size and class lookups for
 * numbered field types. The rows of kIntegerTypes drive the first test, which writes a value into
 * bytes, reads it back, then tries the neighbours just outside the range. The later tests pin down
 * what a round trip cannot show: byte order, sign extension, unsigned dates, and which types are
 * refused.
 */
#include "values/field_storage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace velta::values {
namespace {

// One row of expectations: width is the number of bytes the type occupies, and min and max are
// both inclusive.
struct IntegerType {
    uint32_t type;
    uint32_t width;
    int64_t min;
    int64_t max;
};

// Six bytes hold 48 bits, so the largest signed value is 2^47 - 1 = 140737488355327 and the
// smallest is -kInt48Max - 1.
constexpr int64_t kInt48Max = (int64_t{1} << 47) - 1;
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

constexpr IntegerType kIntegerTypes[] = {
    {0x02, 2, -32768, 32767},
    {0x03, 4, INT32_MIN, INT32_MAX},
    {0x10, 1, -128, 127},
    {0x11, 1, -128, 127},
    {0x12, 2, -32768, 32767},
    {0x13, 4, INT32_MIN, INT32_MAX},
    {0x14, 8, kInt64Min, kInt64Max},
    {0x15, 8, kInt64Min, kInt64Max},
    {0x50, 1, -128, 127},
    {0x51, 2, -32768, 32767},
    {0x52, 4, INT32_MIN, INT32_MAX},
    {0x53, 6, -kInt48Max - 1, kInt48Max},
    {0x54, 8, kInt64Min, kInt64Max},
    {0x55, 1, -128, 127},
    {0x56, 2, -32768, 32767},
    {0x57, 4, INT32_MIN, INT32_MAX},
    {0x58, 6, -kInt48Max - 1, kInt48Max},
    {0x59, 8, kInt64Min, kInt64Max},
    {0x5A, 2, 0, 65535},
    {0x5B, 2, 0, 65535},
};

TEST(FieldStorage, EveryIntegerTypeRoundTripsItsRangeAndRefusesOneBeyond) {
    for (const IntegerType& t : kIntegerTypes) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << t.type);
        EXPECT_EQ(FieldTypeSize(t.type), t.width);
        // Dividing the minimum by 3 adds a value inside the range, such as -32768 / 3 = -10922;
        // where the minimum is 0 it just repeats the zero case.
        for (int64_t value : {t.min, t.max, int64_t{0}, int64_t{1}, t.min / 3}) {
            // Ten bytes outsize the widest type, so storage[t.width] is a valid guard byte for
            // every row.
            std::array<unsigned char, 10> storage{};
            storage.fill(0xEE);
            ASSERT_TRUE(WriteStoredInteger(storage.data(), t.type, value)) << value;
            EXPECT_EQ(storage[t.width], 0xEE) << "wrote past the width";
            int64_t back = 0;
            ASSERT_TRUE(ReadStoredInteger(storage.data(), t.type, back));
            EXPECT_EQ(back, value);
        }
        std::array<unsigned char, 8> storage{1, 2, 3, 4, 5, 6, 7, 8};
        const auto before = storage;
        // In the rows that span all of int64_t, max + 1 and min - 1 would overflow in the test
        // itself, so those probes are skipped.
        if (t.max < kInt64Max) {
            EXPECT_FALSE(WriteStoredInteger(storage.data(), t.type, t.max + 1));
        }
        if (t.min > kInt64Min) {
            EXPECT_FALSE(WriteStoredInteger(storage.data(), t.type, t.min - 1));
        }
        EXPECT_EQ(storage, before) << "a refused value changed the storage";
    }
}

TEST(FieldStorage, SixByteNumbersAreSignExtendedLittleEndian) {
    const unsigned char minusTwo[6] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The last byte is the most significant; 0x7F leaves its top bit clear, so the value must stay
    // positive.
    const unsigned char topBitClear[6] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x7F};
    int64_t value = 0;
    ASSERT_TRUE(ReadStoredInteger(minusTwo, 0x58, value));
    EXPECT_EQ(value, -2);
    ASSERT_TRUE(ReadStoredInteger(topBitClear, 0x53, value));
    EXPECT_EQ(value, 0x7F0000000001);
}

TEST(FieldStorage, DatesAndTimesAreUnsigned) {
    const unsigned char high[2] = {0xFF, 0xFF};
    int64_t value = 0;
    ASSERT_TRUE(ReadStoredInteger(high, 0x5A, value));
    EXPECT_EQ(value, 65535);
}

TEST(FieldStorage, OtherTypesAreNotIntegerStored) {
    unsigned char storage[16] = {};
    int64_t value = 0;
    // 0x07 is refused although the table in the next test gives it two bytes and the date class:
    // the class does not decide whether integers can be stored.
    for (uint32_t type : {0x00u, 0x04u, 0x07u, 0x16u, 0x80u, 0x81u, 0x200u}) {
        EXPECT_FALSE(ReadStoredInteger(storage, type, value)) << type;
        EXPECT_FALSE(WriteStoredInteger(storage, type, 0)) << type;
    }
    EXPECT_FALSE(ReadStoredInteger(nullptr, 0x13, value));
}

TEST(FieldStorage, SizesAndClassesFollowTheTypeTable) {
    struct Case {
        uint32_t type;
        uint32_t size;
        int typeClass;
    };
    const Case cases[] = {
        {0x00, 0, kClassOther},   {0x01, 1, kClassOther}, {0x07, 2, kClassDate}, {0x0E, 16, kClassOther},
        {0x15, 8, kClassNumeric}, {0x16, 1, kClassOther}, {0x5A, 2, kClassDate}, {0x5B, 2, kClassTime},
        {0x5E, 12, kClassOther},  {0x80, 1, kClassText},  {0x81, 1, kClassText}, {0x83, 19, kClassOther},
        {0x87, 16, kClassOther},  {0x88, 0, kClassOther},
    };
    for (const Case& c : cases) {
        // The lookup sees only the type, so 0x80 and 0x81 report 1 whatever length a field has.
        EXPECT_EQ(FieldTypeSize(c.type), c.size) << c.type;
        EXPECT_EQ(ClassOfFieldType(c.type), c.typeClass) << c.type;
    }
}

}  // namespace
}  // namespace velta::values

// A test program with a suite of each kind GoogleTest lists, for the check of how CTest registers
// suites: plain, parameterised (with printed parameters that hold the list separator and brackets),
// typed, and suites with disabled cases.
#include <gtest/gtest.h>

#include <string>

TEST(Plain, One) {}
TEST(Plain, Two) {}
TEST(Plain, DISABLED_Three) {}

// Listed before the next suite: an open bracket in its last line must not hide that suite.
class Printed : public testing::TestWithParam<std::string> {};
TEST_P(Printed, Holds) { EXPECT_FALSE(GetParam().empty()); }
INSTANTIATE_TEST_SUITE_P(Texts, Printed, testing::Values("c]; d", "a; [b"));

class Param : public testing::TestWithParam<int> {};
TEST_P(Param, Holds) { EXPECT_GT(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Small, Param, testing::Values(1, 2, 3));

template <typename T>
class Typed : public testing::Test {};
using TypedTypes = testing::Types<int, long>;
TYPED_TEST_SUITE(Typed, TypedTypes);
TYPED_TEST(Typed, Sized) { EXPECT_GT(sizeof(TypeParam), 0U); }

TEST(DISABLED_Off, Never) {}
TEST(OnlyOff, DISABLED_Never) {}

// The platform's search of linked dictionaries by name: link order first, the next of a name after
// another, a dictionary named, and a forgotten module's entries gone.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/dictionary_registry.h"

namespace velta::test {
namespace {

struct Dictionaries : ::testing::Test {
    FdHead sumA{"SUM"}, code{"CODE"}, sumB{"SUM"}, headerA{"A"}, headerB{"B"};
    PIC chainA[5] = {nullptr, &headerA, &sumA, &code, nullptr};
    PIC chainB[4] = {nullptr, &headerB, &sumB, nullptr};
    host::DictionaryRegistry registry;

    // B is linked before A, though registered after it.
    void SetUp() override {
        registry.Register("ma", chainA);
        registry.Register("mb", chainB);
        ASSERT_STREQ(registry.Link(headerB.flags), "B");
        ASSERT_STREQ(registry.Link(headerA.flags), "A");
    }
};

TEST_F(Dictionaries, FindFollowsLinkOrder) {
    EXPECT_EQ(registry.Find("SUM"), &sumB);
    EXPECT_EQ(registry.FindNext("SUM", &sumB), &sumA);
    EXPECT_EQ(registry.FindNext("SUM", &sumA), nullptr);
    EXPECT_EQ(registry.Find("A", "SUM"), &sumA);
    EXPECT_EQ(registry.Find("CODE"), &code);
    EXPECT_EQ(registry.Find("NONE"), nullptr);
    EXPECT_EQ(registry.FindBeside(&code, "SUM"), &sumA);
}

// A caller that asks again from the same buffer, now holding another name, finds that other name.
TEST_F(Dictionaries, ABufferAskedAgainFindsTheNameItHoldsNow) {
    char name[8] = "SUM";
    EXPECT_EQ(registry.Find(name), &sumB);
    std::snprintf(name, sizeof name, "%s", "CODE");
    EXPECT_EQ(registry.Find(name), &code);
    std::snprintf(name, sizeof name, "%s", "NONE");
    EXPECT_EQ(registry.Find(name), nullptr);
    std::snprintf(name, sizeof name, "%s", "SUM");
    EXPECT_EQ(registry.Find(name), &sumB);
}

TEST_F(Dictionaries, ForgottenModuleIsNotFound) {
    registry.Forget("mb");
    EXPECT_EQ(registry.Find("SUM"), &sumA);
    EXPECT_EQ(registry.Find("B", "SUM"), nullptr);
    EXPECT_EQ(registry.Link(headerB.flags), nullptr);
    EXPECT_EQ(registry.FindNext("SUM", &sumA), nullptr);
}

}  // namespace
}  // namespace velta::test

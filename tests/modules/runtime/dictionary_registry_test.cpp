// The platform's search of linked dictionaries by name: link order first, the next of a name after
// another, a dictionary named, a module's own entries before another's, and a forgotten module's
// entries gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

// Both modules carry SUM: each finds its own first and the other's next, whatever the link order; a
// name only one carries, and a caller that is no module, follow link order.
TEST_F(Dictionaries, AModuleFindsItsOwnEntryBeforeAnotherModulesOfTheSameName) {
    struct Case {
        const char* module;
        const char* name;
        const FdHead* first;
        const FdHead* next;
    };
    const Case cases[] = {
        {"ma", "SUM", &sumA, &sumB}, {"mb", "SUM", &sumB, &sumA},    {"", "SUM", &sumB, &sumA},
        {"mc", "SUM", &sumB, &sumA}, {"mb", "CODE", &code, nullptr}, {"ma", "NONE", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.name);
        EXPECT_EQ(registry.FindFor(c.module, c.name), c.first);
        if (c.first == nullptr) continue;
        EXPECT_EQ(registry.FindNextFor(c.module, c.name, c.first), c.next);
        if (c.next != nullptr) {
            EXPECT_EQ(registry.FindNextFor(c.module, c.name, c.next), nullptr);
        }
    }
}

// The host's dictionary linked before all (a report's memory) answers before a module's own.
TEST_F(Dictionaries, ADictionaryLinkedFirstAnswersBeforeAModulesOwn) {
    FdHead sumC{"SUM"}, headerC{"C"};
    PIC chainC[4] = {nullptr, &headerC, &sumC, nullptr};
    registry.Register("host", chainC);
    ASSERT_STREQ(registry.Link(headerC.flags, true), "C");
    EXPECT_EQ(registry.FindFor("ma", "SUM"), &sumC);
    EXPECT_EQ(registry.FindNextFor("ma", "SUM", &sumC), &sumA);
    EXPECT_EQ(registry.FindNextFor("ma", "SUM", &sumA), &sumB);
    EXPECT_EQ(registry.FindNext("SUM", &sumC), &sumB);
}

TEST_F(Dictionaries, ForgottenModuleIsNotFound) {
    registry.Forget("mb");
    EXPECT_EQ(registry.Find("SUM"), &sumA);
    EXPECT_EQ(registry.FindFor("mb", "SUM"), &sumA);
    EXPECT_EQ(registry.Find("B", "SUM"), nullptr);
    EXPECT_EQ(registry.Link(headerB.flags), nullptr);
    EXPECT_EQ(registry.FindNext("SUM", &sumA), nullptr);
}

}  // namespace
}  // namespace velta::test

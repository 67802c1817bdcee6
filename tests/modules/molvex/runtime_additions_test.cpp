// The run-time routines Molvex relies on beyond the common ones: the outline node's key, a second
// create of an open table, and the leading trim.
#include <cstring>
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

using MolvexRuntimeTest = RoutinesTest;

// The cases share one node and must run in this order: the first takes the key to 4 bytes, the
// second fills it, and the third then has no room left.
TEST_F(MolvexRuntimeTest, NodeKeyGrowsWithinItsBufferOnly) {
    // The 16 extra zero bytes lie past the key's limit, so a write beyond it shows up without
    // damaging other memory.
    uint8_t buffer[decl::kavune::kOutlineKeyBytes + 16] = {};
    decl::kavune::OutlineNode node{buffer, 0};
    const int32_t record = 315;
    const uint8_t filler[decl::kavune::kOutlineKeyBytes] = {};
    struct Case {
        const char* what;
        const void* bytes;
        unsigned count;
        uint8_t length;
    };
    const Case cases[] = {
        {"a record number into an empty key", &record, 4, 4},
        {"up to the buffer's end", filler, decl::kavune::kOutlineKeyBytes - 4, decl::kavune::kOutlineKeyBytes},
        {"one byte more is refused", &record, 1, decl::kavune::kOutlineKeyBytes},
    };
    // An accepted append answers the new length and a refused one the unchanged length; both must
    // match the node's own field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Call<routines::f_NodeKeyAppend_>(&node, c.bytes, c.count), c.length);
        EXPECT_EQ(node.keyLength, c.length);
    }
    int32_t stored = 0;
    // Copied bytewise, since a position in the key needn't be aligned for an int32_t.
    std::memcpy(&stored, Call<routines::f_NodeKeyAt_>(&node, 0u), sizeof stored);
    EXPECT_EQ(stored, 315);
    EXPECT_EQ(buffer[decl::kavune::kOutlineKeyBytes], 0) << "nothing written past the key buffer";
    // Exactly one message is expected, so the two appends that fit must raise none.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Error | NodeKey_Append\nКлюч узла не вмещает 1 байт\nВызвана в модуле TestMolvexRoutines",
              }));
}

TEST_F(MolvexRuntimeTest, CreateOnAnOpenTableIsReportedAndKeepsItOpen) {
    // Starts at 0, so the 1 expected below has to come from the call.
    int stillOpen = 0;
    EXPECT_EQ(Call<routines::f_CreateOpenTable_>(&stillOpen), 1);
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Ошибка | Create( Tervane ) вызван на базу,\nуже открытую в этом модуле!\nВызов в "
                              "TestMolvexRoutines TST",
                          }));
}

// Whitespace is removed at the front alone: "05 " keeps its trailing space, and a text made up of
// whitespace becomes empty.
TEST_F(MolvexRuntimeTest, LeadingTrim) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {{" \t\r\n", ""}, {"  05", "05"}, {"05 ", "05 "}};
    for (const Case& c : cases) {
        // LTrim gets a writable copy, which must outlive the comparison because the result may
        // point into it.
        std::string text = c.text;
        EXPECT_STREQ(Call<routines::f_LTrim_>(text.data()), c.trimmed) << c.text;
    }
    // Null comes back as null and accounts for the single message expected next.
    EXPECT_EQ(Call<routines::f_LTrim_>(nullptr), nullptr);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error | LTrim\ns == NULL\nВызвана в модуле TestMolvexRoutines"}));
}

}  // namespace
}  // namespace velta::test

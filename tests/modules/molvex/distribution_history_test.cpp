// The change-history window keeps its grid's query cells in the saved selection settings of the
// distributions: read whole when shown, written whole when closing; HURNEK keeps them per user.
#include <cstring>
#include <string>
#include <vector>

#include "core/linker.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/hurnek.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// HURNEK's saved block as a double: the host's eight bytes, then the query cells 41 and 42.
std::vector<std::string> g_settings;
int ReadSelection(int kind, int window, void* block, int size) {
    const int32_t cells[2] = {41, 42};
    std::memset(block, 0x5A, 8);
    std::memcpy(static_cast<char*>(block) + 8, cells, sizeof cells);
    g_settings.push_back("read " + std::to_string(kind) + " " + std::to_string(window) + " " + std::to_string(size));
    return 1;
}
int SaveSelection(int kind, int window, const void* block, int size) {
    int32_t cells[2] = {};
    std::memcpy(cells, static_cast<const char*>(block) + 8, sizeof cells);
    g_settings.push_back("save " + std::to_string(kind) + " " + std::to_string(window) + " " + std::to_string(size) +
                         " " + std::to_string(static_cast<const uint8_t*>(block)[0]) + " " + std::to_string(cells[0]) +
                         " " + std::to_string(cells[1]));
    return 1;
}

using DistributionHistoryTest = RoutinesTest;

TEST_F(DistributionHistoryTest, TheSavedBlockIsReadWhenShownAndWrittenWholeWhenClosing) {
    g_settings.clear();
    host::ProcedureTable& hurnek = Host().linker().HostModule("HURNEK");
    hurnek.Replace<decl::hurnek::s_ReadSelSvPrm_>(ReadSelection);
    hurnek.Replace<decl::hurnek::s_SaveSelSvPrm_>(SaveSelection);
    Script().Press(kEventBind).Press(kEventBind).Press(kEventRelease).Press(kEventOk);
    EXPECT_EQ(Call<routines::f_RunKshHistory_>(), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(g_settings, (std::vector<std::string>{"read 335 19 16", "read 335 19 16", "save 335 19 16 90 41 42"}));
}

// HURNEK's saved blocks: per user, document kind and window, read only at the size saved, a second
// save replacing the first.
TEST_F(DistributionHistoryTest, HurnekKeepsABlockPerUserKindAndWindow) {
    host::ProcedureTable& hurnek = Host().linker().HostModule("HURNEK");
    auto* read = reinterpret_cast<decl::hurnek::s_ReadSelSvPrm_::Signature*>(hurnek.Find("s_ReadSelSvPrm_").address);
    auto* save = reinterpret_cast<decl::hurnek::s_SaveSelSvPrm_::Signature*>(hurnek.Find("s_SaveSelSvPrm_").address);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(save, nullptr);
    const struct {
        const char* action;
        uint32_t user;
        int window;
        int size;
        char saved;  // the block's bytes written, or after a read
        int answer;
    } steps[] = {{"read", 1, 19, 16, '.', 0}, {"save", 1, 19, 16, 'a', 1}, {"read", 1, 19, 16, 'a', 1},
                 {"read", 2, 19, 16, '.', 0}, {"read", 1, 20, 16, '.', 0}, {"read", 1, 19, 8, '.', 0},
                 {"save", 1, 19, 16, 'b', 1}, {"read", 1, 19, 16, 'b', 1}, {"save", 2, 19, 16, 'c', 1},
                 {"read", 1, 19, 16, 'b', 1}, {"read", 2, 19, 16, 'c', 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " " + std::to_string(step.user) + " " + std::to_string(step.window) +
                     " " + std::to_string(step.size));
        Host().systemInfo().user = step.user;
        char block[16];
        std::memset(block, std::string(step.action) == "save" ? step.saved : '.', sizeof block);
        const int answer = std::string(step.action) == "save" ? save(335, step.window, block, step.size)
                                                              : read(335, step.window, block, step.size);
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(std::string(block, static_cast<size_t>(step.size)),
                  std::string(static_cast<size_t>(step.size), step.saved));
    }
    EXPECT_EQ(Rows("SELECT SelSv_User, SelSv_Kind, SelSv_Window, length(SelSv_Block) FROM SelSvPrm ORDER BY 1", 4),
              (std::vector<std::string>{"1|335|19|16", "2|335|19|16"}));
}

// Each user's window reads that user's cells: a window that did not read would write the cells of
// the user before.
TEST_F(DistributionHistoryTest, EachUsersWindowReadsAndWritesBackThatUsersBlock) {
    Execute(
        "INSERT INTO SelSvPrm (SelSv_User, SelSv_Kind, SelSv_Window, SelSv_Block) VALUES "
        "(1, 335, 19, X'5A5A5A5A5A5A5A5A290000002A000000'), (2, 335, 19, X'01010101010101010700000008000000')");
    for (uint32_t user : {1u, 2u}) {
        Host().systemInfo().user = user;
        Script().Press(kEventBind).Press(kEventRelease).Press(kEventOk);
        EXPECT_EQ(Call<routines::f_RunKshHistory_>(), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    EXPECT_EQ(Rows("SELECT SelSv_User, hex(SelSv_Block) FROM SelSvPrm ORDER BY 1", 2),
              (std::vector<std::string>{"1|5A5A5A5A5A5A5A5A290000002A000000", "2|01010101010101010700000008000000"}));
}

}  // namespace
}  // namespace velta::test

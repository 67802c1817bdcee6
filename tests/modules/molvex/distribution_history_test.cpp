// The change-history window keeps its grid's query cells in the saved selection settings of the
// distributions: read whole when shown, written whole when closing.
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

constexpr int kShown = 60500;
constexpr int kClosing = 60501;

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
    Script().Press(kShown).Press(kShown).Press(kClosing).Press(kEventOk);
    EXPECT_EQ(Call<routines::f_RunKshHistory_>(), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(g_settings, (std::vector<std::string>{"read 335 19 16", "read 335 19 16", "save 335 19 16 90 41 42"}));
}

}  // namespace
}  // namespace velta::test

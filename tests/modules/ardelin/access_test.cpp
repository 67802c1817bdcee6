// The register's rights: the access flags from the accounting object's restriction bits, the site
// rules of multi-site mode, and the working fields a change of site fills.
#include "ardelin_fixture.h"
#include "routines_exports.h"
#include "velta/abi/procs/dalpin.h"
#include "velta/abi/procs/lantem.h"

namespace velta::test {
namespace {

namespace test_ardelin_routines = decl::test_ardelin_routines;

// Calls the register's routines directly through the module TestArdelinRoutines, with no window
// involved. The restriction bits and the answer of the site choice come from stubs that return two
// globals, and the site rules read the host's system information. A test first calls
// StartRoutines, since the stubs and the system values live in the started host, then sets the
// globals and values for each row of its table and compares what the routine returns or leaves in
// the register's values.
constexpr int32_t kAllRights = 7;  // insert 1, edit 2, delete 4
constexpr int kChangeOfSite = 994;

uint32_t g_refused;
uint32_t Refused(int16_t) { return g_refused; }
int g_siteChosen;
int SiteChosen(int, int) { return g_siteChosen; }

class ArdelinRoutinesTest : public ArdelinTest {
protected:
    // Leaves the configuration as it comes, without the module folder that ArdelinTest sets.
    void Configure(host::HostConfig&) override {}
    void StartRoutines() {
        Start(1, "TestArdelinRoutines");
        Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(&Refused);
        Host().linker().HostModule("DALPIN").Replace<decl::dalpin::f_SteFrmDict_>(&SiteChosen);
    }
    void SetSystem(uint32_t multiSite, uint32_t site, uint32_t siteFlag) {
        Host().systemInfo().multiSite = multiSite;
        Host().systemInfo().site = site;
        Host().systemInfo().siteFlag = siteFlag;
    }
};

// A set bit removes the right of the same value from 7: restriction 2 gives 7 - 2 = 5, and 7 gives
// 0. Bit 8 belongs to none of the three rights, so it changes nothing.
TEST_F(ArdelinRoutinesTest, EachRestrictionBitTakesOneRight) {
    StartRoutines();
    const struct {
        uint32_t refused;
        int32_t rights;
    } cases[] = {{0, kAllRights}, {1, 6}, {2, 5}, {4, 3}, {7, 0}, {8, kAllRights}};
    for (const auto& c : cases) {
        g_refused = c.refused;
        EXPECT_EQ(Call<test_ardelin_routines::f_LoadAccess_>(int16_t{5}), c.rights) << "restrictions " << c.refused;
    }
}

TEST_F(ArdelinRoutinesTest, MenuStatesInMultiSiteModeTakeEveryRightFromASiteOfCodeZeroOrFlagged) {
    StartRoutines();
    // Refusing edit makes the accounting object's rights 5, which tells them apart from both the
    // full 7 and the 0 of a barred site.
    g_refused = 2;
    const struct {
        uint32_t multiSite, site, siteFlag;
        int32_t rights;
    } cases[] = {
        {0, 0, 0, kAllRights},  // one site: the rights stay as they were
        {1, 0, 0, 0},
        {1, 3, 1, 0},
        {1, 3, 0, 5},  // the accounting object's rights
    };
    // The order of the rows matters: the one-site row expects the rights still untouched at 7, so
    // it has to run before the rows that set them to 0 or 5.
    for (const auto& c : cases) {
        SetSystem(c.multiSite, c.site, c.siteFlag);
        EXPECT_EQ(Call<test_ardelin_routines::f_CommonEvent_>(kEventMenuStates, uint8_t{1}, int16_t{5}), c.rights)
            << "multi-site " << c.multiSite << ", site " << c.site << ", flag " << c.siteFlag;
    }
}

TEST_F(ArdelinRoutinesTest, AChangeOfSiteCopiesTheSystemValuesOnlyWhenASiteWasChosen) {
    StartRoutines();
    Host().systemInfo().user = 9;
    Host().systemInfo().firm = 7;
    const struct {
        uint32_t multiSite;
        uint8_t flag;
        int chosen;
        bool copied;
    } cases[] = {{1, 1, 1, true}, {1, 1, 0, false}, {0, 1, 1, false}, {1, 0, 1, false}};
    // The first row meets all three conditions, and each later row breaks just one of them: no
    // site chosen, one-site mode, or a flag of 0.
    for (const auto& c : cases) {
        SetSystem(c.multiSite, 3, 0);
        g_siteChosen = c.chosen;
        ardelin::RegisterValues* values = Call<test_ardelin_routines::f_Register_>();
        // The pointer leads to the module's own values. None of the system values is -1, so a
        // field still at -1 afterwards was not copied.
        values->multiSite = values->site = values->user = values->firm = -1;
        Call<test_ardelin_routines::f_CommonEvent_>(kChangeOfSite, c.flag, int16_t{5});
        const std::vector<int32_t> expected =
            c.copied ? std::vector<int32_t>{1, 3, 9, 7} : std::vector<int32_t>{-1, -1, -1, -1};
        EXPECT_EQ((std::vector<int32_t>{values->multiSite, values->site, values->user, values->firm}), expected)
            << "multi-site " << c.multiSite << ", flag " << int{c.flag} << ", chosen " << c.chosen;
    }
}

}  // namespace
}  // namespace velta::test

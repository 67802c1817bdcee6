// The host's stand-ins the register's window relies on: BRISEL's period combo over the caller's
// dates and DALPIN's site dictionary.
#include <cstring>

#include "host_fixture.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dalpin.h"
#include "velta/abi/procs/kavune.h"

namespace velta::test {
namespace {

namespace kavune = decl::kavune;

using HostStandIns = HostTest;

// The block carries pointers to the dates, not the dates, so one block serves all the cases: the
// loop rewrites the bytes behind the pointers and the next call has to see the new period.
TEST_F(HostStandIns, ThePeriodComboAcceptsAWholePeriodAtWhateverAddressTheCallerKeepsIt) {
    StartHost();
    // The dates at odd addresses, as a packed task state keeps them.
    alignas(8) uint8_t state[8] = {};
    // The alignment of state makes offsets 1 and 3 odd on every run. The loop writes through
    // memcpy on the bytes, never through these two pointers.
    uint16_t* first = reinterpret_cast<uint16_t*>(state + 1);
    uint16_t* last = reinterpret_cast<uint16_t*>(state + 3);
    decl::brisel::PeriodComboBlock block{};
    block.kind = 7;
    block.first = first;
    block.last = last;
    const struct {
        int message;
        uint16_t first, last;
        int answer;
    } cases[] = {{kavune::kComboShow, 100, 200, 1}, {kavune::kComboEdited, 100, 100, 1},
                 {kavune::kComboShow, 200, 100, 0}, {kavune::kComboShow, 0, 100, 0},
                 {kavune::kComboEdited, 100, 0, 0}, {kavune::kComboSelect, 100, 200, 0}};
    // A period of one day, 100 to 100, is whole; a reversed one or a zero at either end answers 0.
    // The last case has good dates and still expects 0, so the message decides too.
    for (const auto& c : cases) {
        std::memcpy(state + 1, &c.first, sizeof c.first);
        std::memcpy(state + 3, &c.last, sizeof c.last);
        EXPECT_EQ(Call<decl::brisel::b_SelPerSsuProc_>(c.message, 0x6000002u, 0u, &block), c.answer)
            << c.message << ": " << c.first << " to " << c.last;
    }
    EXPECT_EQ(Call<decl::brisel::b_SelPerSsuProc_>(kavune::kComboShow, 0x6000002u, 0u, nullptr), 0);
}

TEST_F(HostStandIns, TheSiteDictionaryKeepsTheSiteTheHostRunsUnder) {
    StartHost();
    for (const auto& [site, chosen] : {std::pair{3u, 1}, std::pair{0u, 0}}) {
        Host().systemInfo().site = site;
        EXPECT_EQ(Call<decl::dalpin::f_SteFrmDict_>(0, 1), chosen) << "site " << site;
        // Asking must leave the host's site as it was.
        EXPECT_EQ(Host().systemInfo().site, site);
    }
}

}  // namespace
}  // namespace velta::test

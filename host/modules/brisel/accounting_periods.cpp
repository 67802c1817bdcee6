/*
 * Answers questions about accounting periods from the table AccPeriod and from dates the caller
 * hands in. FirstPeriod looks up the lowest date of a kind, and FirstOpenedPeriod passes straight
 * to it. PeriodText and SelPerSsuProc use only the caller's pair of dates. Dates are 16-bit
 * platform numbers, with 0 standing for no date.
 */
#include "accounting_periods.h"

#include <cstring>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

uint16_t FirstPeriod(int kind, int) {
    try {
        storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            "SELECT MIN(Prd_Dat) FROM AccPeriod WHERE Prd_Kind = ?1");
        // MIN without grouping yields a row even when no period matches, with NULL in it. The test
        // for a string below is therefore what catches a kind without periods.
        if (!row.Bind(1, int64_t{kind}).Step()) return 0;
        const storage::SqlValue value = row.Column(0);
        const auto* text = std::get_if<std::string>(&value);
        values::PlatformDate date = 0;
        return text != nullptr && values::ParseDate(*text, date) ? date : 0;
    } catch (const std::exception& error) {
        // A failure becomes a note and 0, which the caller cannot tell from a kind without
        // periods.
        Host::Current()->transcript().Note(std::string("BRISEL f_GetFirstPeriodAll_: ") + error.what());
        return 0;
    }
}

// The stand-in keeps no closing of periods: the first period is the first open one.
uint16_t FirstOpenedPeriod(int kind, int reserved) { return FirstPeriod(kind, reserved); }

int PeriodText(const void* period, char* text) {
    if (period == nullptr || text == nullptr) return 0;
    uint16_t dates[2] = {};
    // The period is read as two adjacent 16-bit dates, first then last, copied bytewise so its
    // address needs no alignment.
    std::memcpy(dates, period, sizeof dates);
    const std::string shown = values::FormatDate(dates[0]) + " - " + values::FormatDate(dates[1]);
    // The caller's buffer must hold both dates, the three separator characters and the closing
    // zero: with dates of 10 characters, 10 + 3 + 10 + 1 = 24 bytes.
    std::memcpy(text, shown.c_str(), shown.size() + 1);
    return 1;
}

// The stand-in offers no list of periods: the caller's dates are edited in the controls it binds.
int SelPerSsuProc(int message, uint32_t, uint32_t, decl::brisel::PeriodComboBlock* block) {
    if (block == nullptr || block->first == nullptr || block->last == nullptr) return 0;
    if (message != decl::kavune::kComboShow && message != decl::kavune::kComboEdited) return 0;
    // The caller's dates may lie at odd addresses of a packed state.
    uint16_t first = 0;
    uint16_t last = 0;
    std::memcpy(&first, block->first, sizeof first);
    std::memcpy(&last, block->last, sizeof last);
    // Equal dates are accepted as a period of one day, while a missing date or a reversed pair
    // answers 0.
    return first != 0 && last != 0 && first <= last ? 1 : 0;
}

}  // namespace

void RegisterAccountingPeriods(Host& host) {
    host.linker().HostModule("BRISEL").Add<decl::brisel::f_GetFirstPeriodAll_, &FirstPeriod>();
    host.linker().HostModule("BRISEL").Add<decl::brisel::b_SelPerSsuProc_, &SelPerSsuProc>();
    host.linker().HostModule("BRISEL").Add<decl::brisel::f_FindFirstOpenedPeriodAll_, &FirstOpenedPeriod>();
    host.linker().HostModule("BRISEL").Add<decl::brisel::f_GetPeriodStr_, &PeriodText>();
}

}  // namespace velta::host

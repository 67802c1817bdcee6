/*
 * Answers the earliest period date of a given kind from the AccPeriod table, as a platform date,
 * and registers that query as a BRISEL procedure.
 */
#include "accounting_periods.h"

#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/brisel.h"

namespace velta::host {

namespace {

uint16_t FirstPeriod(int kind, int) {
    try {
        storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            "SELECT MIN(Prd_Dat) FROM AccPeriod WHERE Prd_Kind = ?1");
        if (!row.Bind(1, int64_t{kind}).Step()) return 0;
        const storage::SqlValue value = row.Column(0);
        // MIN over no rows still yields one row, holding NULL. That is not a string, so the answer
        // is 0, as it is for a text that does not parse.
        const auto* text = std::get_if<std::string>(&value);
        values::PlatformDate date = 0;
        return text != nullptr && values::ParseDate(*text, date) ? date : 0;
    } catch (const std::exception& error) {
        // The error is noted and turned into 0, so it does not reach the calling module.
        Host::Current()->transcript().Note(std::string("BRISEL f_GetFirstPeriodAll_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterAccountingPeriods(Host& host) {
    host.linker().HostModule("BRISEL").Add<decl::brisel::f_GetFirstPeriodAll_, &FirstPeriod>();
}

}  // namespace velta::host

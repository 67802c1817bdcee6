/*
 * Finds the rate of a currency in force on a day and stores it in the caller's sum field as an
 * integer scaled to that field's decimals. Rate validates the field, queries ValCurs and converts,
 * and RegisterRates binds it to its DEZORAV procedure. The field is written only when the function
 * returns 1.
 */
#include "rates.h"

#include <cmath>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/exact_amount.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/dezorav.h"

namespace velta::host {

namespace {

void Note(const std::string& text) { Host::Current()->transcript().Note("DEZORAV f_GetCurs_: " + text); }

int Rate(const uint8_t* currency, int16_t quotationType, uint16_t date, MeroFD* rate) {
    if (currency == nullptr || rate == nullptr) return 0;
    if (rate->type != kTypeSum || rate->storage == nullptr) {
        Note(std::string("field ") + (rate->name != nullptr ? rate->name : "?") + " is not a sum");
        return 0;
    }
    try {
        // The newest row not later than the day wins: with rates of 1 and 5 March, a request for 4
        // March gets that of 1 March. ISO dates sort as text in calendar order, which the
        // comparison relies on.
        storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            "SELECT Curs_Rate FROM ValCurs WHERE Curs_Val = ?1 AND Curs_Type = ?2 AND Curs_Dat <= ?3"
            " ORDER BY Curs_Dat DESC LIMIT 1");
        row.Bind(1, int64_t{*currency}).Bind(2, int64_t{quotationType}).Bind(3, values::FormatIsoDate(date));
        if (!row.Step()) return 0;
        const storage::SqlValue value = row.Column(0);
        const auto* real = std::get_if<double>(&value);
        const auto* whole = std::get_if<int64_t>(&value);
        // A rate may be stored as a real or a whole number. Anything else, null included, becomes
        // NaN and not a believable 0.
        const double found = real != nullptr ? *real : whole != nullptr ? static_cast<double>(*whole) : NAN;
        // The field decides the scale: 92.5 in a field of 4 decimals is stored as 925000.
        const std::optional<int64_t> scaled = storage::DoubleToScaled(found, rate->decimals);
        if (!scaled) {
            Note("rate out of range");
            return 0;
        }
        *static_cast<int64_t*>(rate->storage) = *scaled;
        return 1;
    } catch (const std::exception& error) {
        Note(error.what());
        return 0;
    }
}

}  // namespace

void RegisterRates(Host& host) { host.linker().HostModule("DEZORAV").Add<decl::dezorav::f_GetCurs_, &Rate>(); }

}  // namespace velta::host

#include "standins/trade_accounts.h"

#include "core/linker.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/beltro.h"

namespace velta::standins {
namespace {

int GetAccPrm(int32_t account, decl::beltro::AccountRecord* record) {
    const std::optional<TradeAccount> found = ReadTradeAccount(account);
    if (!found || record == nullptr) return 0;
    *record = {};
    record->counterpartyAccount = found->counterpartyAccount;
    return 1;
}

}  // namespace

std::optional<TradeAccount> ReadTradeAccount(int32_t account) {
    storage::Connection& database = host::Host::Current()->platform().baseService().Catalogue().WorkConnection();
    storage::Statement row =
        database.Prepare("SELECT SklAcc_KAgRcd, SklAcc_Dt, SklAcc_KAgSch FROM SklAcc WHERE SklAcc_Rcd = ?");
    row.Bind(1, int64_t{account});
    if (!row.Step()) return std::nullopt;
    TradeAccount found{static_cast<int32_t>(row.ColumnInt(0)), 0, static_cast<int32_t>(row.ColumnInt(2))};
    const storage::SqlValue date = row.Column(1);
    if (const auto* text = std::get_if<std::string>(&date)) values::ParseDate(*text, found.date);
    return found;
}

void RegisterTradeAccounts(host::Host& host) {
    host.linker().HostModule("BELTRO").Replace<decl::beltro::s_GetAccPrm_>(GetAccPrm);
}

}  // namespace velta::standins

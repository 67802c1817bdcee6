#include "standins/trade_accounts.h"

#include <cmath>

#include "core/linker.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "values/text.h"
#include "velta/abi/procs/beltro.h"

namespace velta::standins {
namespace {

int GetAccPrm(int32_t account, decl::beltro::AccountRecord* record) {
    const std::optional<TradeAccount> found = ReadTradeAccount(account);
    if (!found || record == nullptr) return 0;
    // The caller's sum field has to be remembered first, because clearing the record wipes the
    // pointer to it.
    MeroFD* sum = record->sum;
    *record = {};
    values::CopyStr(record->code, std::to_string(account).c_str(), decl::beltro::kDocumentCodeChars);
    record->date = found->date;
    record->counterparty = found->counterparty;
    record->counterpartyAccount = found->counterpartyAccount;
    if (sum != nullptr && sum->type == kTypeSum && sum->storage != nullptr) {
        int64_t micro = found->sum;
        // One division for each decimal the field lacks: 12345678 for 2 decimals is divided four
        // times and gives 1234, the rest being cut off, not rounded.
        for (uint16_t d = sum->decimals; d < 6; ++d) micro /= 10;
        *static_cast<int64_t*>(sum->storage) = micro;
    }
    return 1;
}

}  // namespace

std::optional<TradeAccount> ReadTradeAccount(int32_t account) {
    storage::Connection& database = host::Host::Current()->platform().baseService().Catalogue().WorkConnection();
    storage::Statement row =
        database.Prepare("SELECT SklAcc_KAgRcd, SklAcc_Dt, SklAcc_KAgSch, SklAcc_Sm FROM SklAcc WHERE SklAcc_Rcd = ?");
    row.Bind(1, int64_t{account});
    if (!row.Step()) return std::nullopt;
    const storage::SqlValue sum = row.Column(3);
    // A sum that is not a double counts as 0; 12.5 becomes 12500000.
    const double* real = std::get_if<double>(&sum);
    TradeAccount found{static_cast<int32_t>(row.ColumnInt(0)), 0, static_cast<int32_t>(row.ColumnInt(2)),
                       real != nullptr ? static_cast<int64_t>(std::llround(*real * 1e6)) : 0};
    const storage::SqlValue date = row.Column(1);
    // The date stays at its initial 0 when the column holds no text.
    if (const auto* text = std::get_if<std::string>(&date)) values::ParseDate(*text, found.date);
    return found;
}

void RegisterTradeAccounts(host::Host& host) {
    host.linker().HostModule("BELTRO").Replace<decl::beltro::s_GetAccPrm_>(GetAccPrm);
}

}  // namespace velta::standins

// Stand-in of the trade system BELTRO as far as the obligation modules rely on it: its accounts,
// read from the firm's table SklAcc (which a test or scenario fills).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/host.h"

namespace velta::standins {

struct TradeAccount {
    int32_t counterparty;
    uint16_t date;
    int32_t counterpartyAccount;
    int64_t sum;  // 6 decimals
};

std::optional<TradeAccount> ReadTradeAccount(int32_t account);
void RegisterTradeAccounts(host::Host& host);

}  // namespace velta::standins

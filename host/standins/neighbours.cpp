/*
 * Registers the basis choosers and the trade account reader with a single call.
 */
#include "standins/neighbours.h"

#include "standins/basis_choosers.h"
#include "standins/trade_accounts.h"

namespace velta::standins {

void RegisterNeighbours(host::Host& host) {
    RegisterBasisChoosers(host);
    RegisterTradeAccounts(host);
}

}  // namespace velta::standins

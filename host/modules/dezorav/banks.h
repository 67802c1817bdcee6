// DEZORAV's bank look-up, as far as modules rely on it: the banks of the host table Bank by their
// code (Bank_Bik), and a new bank.
#pragma once

namespace velta::host {

class Host;

void RegisterBanks(Host& host);

}  // namespace velta::host

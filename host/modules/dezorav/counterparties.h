// DEZORAV's counterparty readers, as far as document modules rely on them: a counterparty of PtnRk
// by its id, and one of its settlement accounts of ptnschk; a new counterparty and its accounts.
#pragma once

namespace velta::host {

class Host;

void RegisterCounterparties(Host& host);

}  // namespace velta::host

// CELMON's responsibility-centre combo, as far as the budget card relies on it: the centres a test or
// scenario adds, offered by code and shown by code and name.
#pragma once

#include <cstdint>
#include <string>

namespace velta::host {

class Host;

void RegisterCentreCombo(Host& host);
void AddContractCentre(int16_t record, std::string code, std::string name);

}  // namespace velta::host

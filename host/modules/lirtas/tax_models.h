// LIRTAS's tax models, as far as the flows' document card relies on them: the models a test or
// scenario sets, found by record or by short name.
#pragma once

#include <cstdint>
#include <string>

namespace velta::host {

class Host;

void RegisterTaxModels(Host& host);
void AddTaxModel(int32_t record, std::string shortName, std::string name);

}  // namespace velta::host

// RUMBEL's responsibility centres, as far as the flows' document card relies on them: the centres a
// test or scenario sets, found by record or by code.
#pragma once

#include <cstdint>
#include <string>

namespace velta::host {

class Host;

void RegisterResponsibilityCentres(Host& host);
void AddResponsibilityCentre(int16_t record, std::string code);

}  // namespace velta::host

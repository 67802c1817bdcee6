// LANTEM's organisation reader, as far as document modules rely on it: an organisation of SOu and
// its parameters in SOuParam, one row per parameter name; the actions refused to the user on an
// accounting object (UserOuAct); and its org-unit combo.
#pragma once

namespace velta::host {

class Host;

void RegisterOrganisations(Host& host);

}  // namespace velta::host

// The organisation edit form's OK check of the pending buffer against the rest of the network.
#pragma once

namespace velta::network {

// 0 accepts g_kshOrgEdt; 1 refuses it after the first failing check's message, at its control or
// in a box, so that the form stays open.
int ValidateOrganisation();

}  // namespace velta::network

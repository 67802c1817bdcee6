// The organisation edit form's OK check of the pending buffer against the rest of the network.
#pragma once

namespace velta::network {

// 0 accepts g_kshOrgEdt; 1 refuses it after the first failing check's message, at its control or
// in a box, so that the form stays open.
int ValidateOrganisation();
// A new opening date without an own organisation open on it: the EDRPOU must be the site's (or the
// firm's); an empty one receives it, a different one is pointed out at its control.
void SuggestFirstOrganisationEdrpou();

}  // namespace velta::network

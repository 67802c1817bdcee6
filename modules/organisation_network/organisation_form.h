// The organisation edit form "FIN\wKshOrgEdt" over the pending buffer g_kshOrgEdt, as the
// organisation page opens it for a new or an existing organisation; the buffer says which.
#pragma once

namespace velta::network {

struct OrganisationFormEnd {
    bool ok = false;
    bool dataChanged = false;
    bool counterpartyChanged = false;
};

// Runs the form until OK passes the organisation's checks or the user leaves it.
OrganisationFormEnd RunOrganisationForm();

}  // namespace velta::network

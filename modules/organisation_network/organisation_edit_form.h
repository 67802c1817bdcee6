// The organisation edit form "FIN\wKshOrgEdt" over the pending buffer g_kshOrgEdt: what the user
// may change, the check before OK, the organisation's links in the workstation's list, and audit
// lines. The opener writes the pending row after OK; the form writes only the links and the dates.
#pragma once

namespace velta::network {

// What the form reports to its opener.
struct EditOutcome {
    bool ok;                   // ended with OK
    bool dataChanged;          // a field other than dates and counterparty
    bool counterpartyChanged;  // the counterparty
};

// Link mode: the group link commands run the form only to choose programme and KDB codes into the
// workstation's list, which they read afterwards.
void SetLinkMode(bool on);
// Runs the form for a new organisation (the buffer's id 0) or an existing one.
EditOutcome RunOrganisationEditForm(bool isNew);

}  // namespace velta::network

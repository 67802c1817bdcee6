// A pending edit that changes an accepted organisation's net code carries its documents along.
#pragma once

namespace velta::network {

// Replaces the organisation's old net code (from KshOrg) by the pending edit's one in the estimate
// and distribution documents of the year the organisation opened. An organisation without a row
// in KshOrg has no old code and nothing is renumbered.
void RenumberNetCode();

}  // namespace velta::network

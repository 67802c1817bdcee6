// Audit lines of the organisation network: KAVUNE's protocol of the users' actions, each naming the
// organisation by "%s от %v" of its short name and opening date.
#pragma once

#include <cstdint>

#include "network_tables.h"

namespace velta::network {

// The audit document type of the organisation network and distributions.
constexpr int kNetworkAuditType = 730;
// The bookmark control of the organisation edit form's pages.
constexpr uint32_t kOrgEditBookmarks = 0x1000001;

// One audit line of the action on the organisation; false when KAVUNE did not take it.
bool WriteOrganisationAudit(int action, int documentType, const OrgRecord& organisation);

}  // namespace velta::network

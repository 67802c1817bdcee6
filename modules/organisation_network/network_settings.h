// The network's settings form "FIN\wKshOrgNst": the budget kind (bit 0 of KshNst_OrgFlg: kind 2)
// and the budget code of the firm's setting "KshBgCode".
#pragma once

#include <cstdint>

namespace velta::network {

void RunNetworkSettings();
int KshOrgNstProc(int event, intptr_t argument);

}  // namespace velta::network

// The accounts page of the organisation form and the account form "FIN\wKshSchEdit" over the
// account buffer g_orgSch; the organisation is the pending buffer's.
#pragma once

#include <cstdint>

namespace velta::network {

constexpr uint32_t kAccountsPage = 0x2000005;

// The page's handler: it acts while page 5 is shown, and on the page switch (7777).
int KshOrgSchPageProc(int event, intptr_t argument);
// The page's grid ends with the organisation form.
void CloseAccountsPage();

// The account form for a new account or the current one; true on OK after its checks.
bool RunAccountForm(bool isNew);

}  // namespace velta::network

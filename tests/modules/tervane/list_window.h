// The test module's expenditure window: the form the expenditure list procedure runs in, its page
// opened as the host binds it.
#pragma once

namespace velta::test {

// Runs "KSH\wTervanePri" with the list procedure; answers the form's end code.
int RunExpenditureList();

}  // namespace velta::test

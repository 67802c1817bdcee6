// The test module's list windows: the forms the list procedures run in, their pages opened as the
// window that binds them does.
#pragma once

namespace velta::test {

// Runs "KSH\wTervanePri" with the list procedure; answers the form's end code.
int RunExpenditureList();
// Runs "KSH\wTervaneRas" between the module-state start and end, as the network window does.
int RunEstimatesList();

}  // namespace velta::test

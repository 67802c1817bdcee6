// The row window "KSH\wKshDistrDet" over the working rows of the header in g_distr: sums typed or
// set by a method, rolled up and checked against the estimate, saved on the user's word, posted and
// withdrawn, broken down into analytic cards; the filter and the chosen query kept per user.
#pragma once

#include <cstdint>

namespace velta::network {

int KshDistrDetProc(int event, intptr_t argument);

// Runs the window; its end code.
int RunDistrRows();

}  // namespace velta::network

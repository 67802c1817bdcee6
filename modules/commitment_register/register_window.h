// The register's main procedure and its window "FIN\wRubD": four pages, the accounting-object
// and period combos, the task state kept between runs.
#pragma once

#include <cstdint>

namespace velta::ardelin {

// Runs the window when the finance environment is set up; 1 always.
int RunRubRegister();
// The window's event handler.
int RubRegisterProc(int event, intptr_t argument);

// What the window and the selection form do alike when they open: the sums take the national
// currency, the accounting-object combo is filled and its object checked, the rights loaded, the
// period combo filled and the filters cleared. The window also gives the payment orders' sum the
// national currency and settles the period before its combo.
void OpenRegisterControls(bool window);

}  // namespace velta::ardelin

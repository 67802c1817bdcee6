// The handlers of the register's four pages. Each offers the event to the common handlers with
// its own grid; the pages' own lists and commands come with their pages.
#pragma once

#include <cstdint>

namespace velta::ardelin {

int RubDPageProc(int event, intptr_t argument);
int RubRecPageProc(int event, intptr_t argument);
int RubFinPageProc(int event, intptr_t argument);
int BnkDocPageProc(int event, intptr_t argument);

}  // namespace velta::ardelin

// The handlers of the register's four pages, each with its page.
#pragma once

#include <cstdint>

namespace velta::ardelin {

int RubDPageProc(int event, intptr_t argument);
int RubRecPageProc(int event, intptr_t argument);
int RubFinPageProc(int event, intptr_t argument);
int BnkDocPageProc(int event, intptr_t argument);

}  // namespace velta::ardelin

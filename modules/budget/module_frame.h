// The budget module's own start-up and shut-down, its kernel command function and its bases.
#pragma once

#include "velta/abi/platform.h"
#include "velta/abi/records.h"

namespace velta::budget {

int QuilmarInit(IMeroModule* module);
void QuilmarTerm();
int QuilmarCmdCallback(int command, int argument);
// The argument is the kernel's command argument, 0 from start-up and shut-down.
void QuilmarOpenBases(int argument);
void QuilmarCloseBases(int argument);

}  // namespace velta::budget

// The version check at start-up and the exit checks at shut-down.
#pragma once

#include "velta/abi/procs/quentar.h"

namespace velta::rt {

// The system's debug flag (SystemInfo flags bit 0x40).
bool DebugMode();

// 1 when module and host executable carry the same major and minor version, 0 when a version
// cannot be read; on a mismatch it reports and ends the process.
int _CheckSystemVersion();

// Reports every pair the module left open, then tidies up.
void s_SysCheckExitModule();
// In developer mode, reports every table of the module that is still open.
void _CheckCloseBase();

// The module's field-value list, kept for the host's field-value operations; the exit checks
// report the entries left in it and destroy it.
decl::quentar::ListObject& FieldValueList();
void s_FldVal_CheckOnExit();

// The debug-mode registry of host objects created and not yet destroyed.
void s_Cnt_RegisterConstructor(const char* name);
void s_Cnt_RegisterDestructor(const char* creating, const char* destroying);

}  // namespace velta::rt

// Procedures of the host's universal import TEMBAROK that the modules' import code calls, and the
// import hooks it calls in the modules.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::tembarok {

// A file of the exchange layer was opened (100) or closed (2); the answer is ignored.
VELTA_PROCEDURE(TEMBAROK, s_SysImp_FileHook_, int(int code, const char* text));
// A record was read (result 1) or the reading ended (result 0); the answer is ignored.
VELTA_PROCEDURE(TEMBAROK, s_SysImp_RecordHook_, int(int result, const char* text));
// Non-zero when the record read last is to be skipped.
VELTA_PROCEDURE(TEMBAROK, s_SysImp_IsRecSkiped_, int());
// One protocol line of the record read last.
VELTA_PROCEDURE(TEMBAROK, s_SysImp_WriteRecProtocol_, int(const char* text));

// A module's import hook: reads the records of the import file published in the environment's
// variable 19, raises *count for each record imported; mode 0 appends, any other replaces. 1 when
// the loop ran (or was broken off), 0 when the user declined.
using ImportHook = int32_t(void* script, int32_t* count, uint8_t mode);

// The total protocol line of an import with the count of records imported.
VELTA_PROCEDURE(TEMBAROK, s_SysImp_WriteTotProtocol_, int(int32_t count));

// The entry "s_ImportDataSet_" of a module's import arena: (database id, data-set id, the import's
// script, mode). Modes 2 and 3 answer 0 and 4 answers 1 at once; any other mode imports.
using ArenaImportEntry = uint16_t(uint32_t database, uint16_t dataSet, void* data, uint8_t mode);
constexpr char kImportArena[] = "ArenaSysImpU";
constexpr char kImportArenaEntry[] = "s_ImportDataSet_";

}  // namespace velta::decl::tembarok

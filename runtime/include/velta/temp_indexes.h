// Temporary index switches of shared tables: each switch remembers the index it replaced, so it
// can be undone (newest first per table), and the exit checks name every switch left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/source_file.h"

namespace velta::rt {

int s_TmpSetIndexPrm(TableDescr* table, uint32_t index, const char* sourceFile, unsigned line);
int s_PrevSetIndexPrm(TableDescr* table, const char* sourceFile, unsigned line);
// Reports the switches left and answers how many; they stay as they are.
size_t s_TmpIndexChkAll();

}  // namespace velta::rt

#define s_TmpSetIndex(table, index) ::velta::rt::s_TmpSetIndexPrm(table, index, VELTA_SOURCE_FILE, __LINE__)
#define s_PrevSetIndex(table) ::velta::rt::s_PrevSetIndexPrm(table, VELTA_SOURCE_FILE, __LINE__)

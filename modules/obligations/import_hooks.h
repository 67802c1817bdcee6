// What the universal-import hooks of the estimate and network modules share: the read loop over the
// import's published file, a record's protocol line, the replace mode's question and statements
// whose markers name fields of a record buffer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "bilingual.h"
#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::obligations {

// Reads the next record to import (the user's break, the indicator with the count so far, the
// layout's script and TEMBAROK's skips); false after the last record or a break.
bool NextImportRecord(void* script, int32_t count);

// One protocol line of the current record, cut to 256 bytes; "%lu" in the text stands for the code.
void WriteImportProtocol(const Bilingual& text, uint32_t code = 0);

// The replace mode's question under "Внимание!"; true when the user said yes.
bool AskImportReplace(const Bilingual& question);

// Runs a statement whose markers name fields of the table's record buffer, one of the extra fields
// or a field of the layout; false when it failed or, with results, found no row.
bool RunOnRecord(const Statement& statement, TableDescr& table, std::initializer_list<MeroFD*> extra = {},
                 std::initializer_list<MeroFD*> results = {}, std::span<MeroFD> layout = {});

}  // namespace velta::obligations

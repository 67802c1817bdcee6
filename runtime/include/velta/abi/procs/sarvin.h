// Procedures of the host's financial-table module SARVIN that the obligation modules call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::sarvin {

// The selection dialog of the cells of financial tables: the chosen cell's id, code text, two
// coordinates, sum, date and KEKV lines into the caller's outputs (the code text may be null);
// non-zero when one was chosen.
VELTA_PROCEDURE(SARVIN, f_FclDict_,
                int(int32_t* cell, char* code, char* cellX, char* cellY, MeroFD* sum, uint16_t* date,
                    TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode, MeroFD* kekvSum));

constexpr size_t kCellCodeChars = 50;
// Where f_GetFclCellInfo_ writes a cell's code text (kCellCodeChars characters).
struct CellRecord {
    char* code;
    int32_t zero;
};
// The cell's code text through the record; non-zero when found.
VELTA_PROCEDURE(SARVIN, f_GetFclCellInfo_, int(int32_t cell, char* cellX, char* cellY, CellRecord* record));

}  // namespace velta::decl::sarvin

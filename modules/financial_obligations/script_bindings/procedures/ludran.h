// Procedures of LUDRAN, the financial table editor, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::ludran {

// The request of a financial table's creation: kind 3, the template, its date, code and name, and
// two settings of the table.
struct TableRequest {
    int32_t kind;
    int32_t templateId;
    uint16_t date;
    char code[TextBytes(9)];
    char name[TextBytes(21)];
    uint8_t flag;
    int16_t setting;
};

VELTA_PROCEDURE(LUDRAN, f_EditTableProperty_, int32_t(int32_t, TableRequest* request));
VELTA_PROCEDURE(LUDRAN, FTBL_DELETE_, int16_t(int32_t));

}  // namespace velta::decl::ludran

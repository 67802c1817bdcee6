// The kernel's list dialog of MALTORN: the rows of a data set shown with a code and a name column.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::maltorn {

// What the dialog shows; the caller zeroes it before use. The code and name fields are fields of
// the data set, read on each row.
struct ListDialog {
    TableDescr* dataSet = nullptr;
    uint8_t one = 0;  // set to 1 by every caller
    MeroFD* codeField = nullptr;
    MeroFD* nameField = nullptr;
    const char* title = nullptr;
};

// 1 when the user chose a row (the data set then stands on it), 0 when the dialog was closed.
VELTA_PROCEDURE(MALTORN, s_Diction_, int(uint32_t codeControl, uint32_t nameControl, ListDialog* dialog));

}  // namespace velta::decl::maltorn

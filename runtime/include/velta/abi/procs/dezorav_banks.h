// DEZORAV's bank look-up.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"
#include "velta/abi/procs/dezorav.h"

namespace velta::decl::dezorav {

// The bank look-up (KAVUNE f_cmbAddUsrCombo_) over the banks: the block names the caller's bank (a
// 16-bit record), its code (kBankCodeChars wide) and name (kBankNameChars). kComboSelect offers the
// banks' codes; kComboEdited takes the bank of the code in the block (its record and name, 1; an
// unknown code: record 0 and no name, 0); kComboShow shows the code and name of the block's bank
// (1; none: both emptied, 0); kComboClear chooses none.
struct BankBlock {
    int16_t* bank;
    char* code;
    char* name;
};
VELTA_PROCEDURE(DEZORAV, b_CotBankProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, BankBlock* block));

}  // namespace velta::decl::dezorav

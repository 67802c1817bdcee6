// FENCOR's programme-code look-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::fencor {

// The programme-code look-up (KAVUNE f_cmbAddUsrCombo_) over the programme codes of SysKbk
// (SysKbk_Prz 1). The block names the caller's code text (kProgrammeCodeChars wide). kComboSelect
// offers the codes; kComboEdited takes the code shown into the block's code and, when the code
// exists, puts its name into the name control's field and tells the form kProgrammeCodeChosen with
// the code control (1; an unknown code empties the name, 0); kComboShow shows the name of the block's
// code; kComboClear empties code and name.
constexpr size_t kProgrammeCodeChars = 7;
constexpr int kProgrammeCodeChosen = 10004;
struct ProgrammeCodeBlock {
    int16_t reserved;
    int16_t one;  // 1 from every caller
    char* code;
};
VELTA_PROCEDURE(FENCOR, b_SysKbkProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, ProgrammeCodeBlock* block));

}  // namespace velta::decl::fencor

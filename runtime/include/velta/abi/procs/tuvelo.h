// Procedures of the host's module TUVELO: the sources of financing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::tuvelo {

constexpr size_t kSourceCodeChars = 20;
constexpr size_t kSourceNameChars = 250;

// The code and name of the source of financing of that id into the text fields (either may be null);
// non-zero when found, and nothing is written when not.
VELTA_PROCEDURE(TUVELO, f_TuveloS_Get_Cd_Nm_, int(int32_t source, MeroFD* code, MeroFD* name));

// The financing-source combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over the caller's cell of
// the source, its code and name controls. kComboSelect offers the sources' codes; kComboEdited takes
// the source of the code shown (1 when there is one; else none); kComboShow shows the code and name
// of the source of the cell (1 when it exists, else both are emptied); kComboClear chooses none.
struct SourceComboBlock {
    int32_t* source;
    uint8_t reserved[16];
};
VELTA_PROCEDURE(TUVELO, f_ProcCmb_SprSF_,
                int(int message, uint32_t codeControl, uint32_t nameControl, SourceComboBlock* block));

}  // namespace velta::decl::tuvelo

// Procedures of the host's budget-classification module FENCOR.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::fencor {

// The KVK look-up (KAVUNE f_cmbAddUsrCombo_) over the SYSKPK codes of one type. The code control's
// field holds the code. kComboSelect offers the type's codes; kComboEdited and kComboShow put the
// record of that code into *record and its name into the name control's field (1 when it exists;
// else kComboEdited sets the record 0 and empties the name, kComboShow changes nothing); kComboClear
// empties code, record and name.
struct KvkLookupBlock {
    int16_t type;
    int32_t* record;
};
VELTA_PROCEDURE(FENCOR, b_SysKpkProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, KvkLookupBlock* block));

}  // namespace velta::decl::fencor

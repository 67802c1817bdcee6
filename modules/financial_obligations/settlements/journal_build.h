// BuildJrnCnt: the settlements journal of a period in one currency, one row per counterparty.
#pragma once

#include <cstdint>

#include "journal_params.h"
#include "velta/abi/fd.h"

namespace velta::brasko {

struct JournalLimits {
    const MeroFD* lower;  // of the closing balance; both or none
    const MeroFD* upper;
};

// 1 when the journal was built into the table. A build that fails or that the user stops answers
// 0 and leaves the table empty. The totals fields are added to (the caller clears them).
int BuildJrnCnt(TableDescr* journal, const JournalRequest& request, JournalLimits limits, int16_t quotationType);

// Closes the journal table that a build opened, with its rows.
void CloseJrnCnt();

}  // namespace velta::brasko

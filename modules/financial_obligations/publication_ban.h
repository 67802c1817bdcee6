// The publication ban (RubFin_ZprPbk) and personal-data masking (RubFin_MskPrsD) of an obligation:
// the ban only for institutions whose KVK code may withhold publication, and never both flags.
#pragma once

#include <cstdint>

namespace velta::brasko {

// The ban control is usable when the settings lift the KVK limit or the organisation's estimate
// account has one of the KVK codes that allow it.
void EnableRfoPublicationBan();
// After the ban or the masking was set, the other flag is cleared.
void KeepBanAndMaskingApart(uint32_t control);

}  // namespace velta::brasko

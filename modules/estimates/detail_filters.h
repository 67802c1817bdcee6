// The filter controls of both detail windows: the KEKV, KPKV, organisation and KDB combos that
// restrict their rows to prmKshKEKV, prmKshKPKV, prmKshOrg and prmKshKDB (0 takes any), and the
// plan's additional KEKV, which keeps the rows of a plan of use under that KEKV (prmKshKEKVDop).
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"

namespace velta::estimates {

// The additional KEKV chosen, 0 for any.
extern MeroFD g_prmKshKEKVDop;

struct KekvFilter {
    uint8_t kinds;  // the KEKV combo's flags
    bool off;       // shows "0000" and takes no choice
};

// The estimate's: off without KEKV, else the kinds of KEKV the estimate is kept by.
KekvFilter EstimateKekvFilter();
// A change certificate's: the KEKV of credits or of allocations.
KekvFilter CertificateKekvFilter(bool credits);

// The combos as the estimate's header asks: the KDB filter only for an estimate by funds or by KDB,
// the additional KEKV only for a plan of use.
void AttachFilterCombos(MeroBFrame* frame, KekvFilter kekv);
bool IsFilterControl(intptr_t control);
// The combo shows its chosen record anew.
void ShowFilter(intptr_t control);
// A closing window leaves no filter to the next one.
void ClearFilters();

}  // namespace velta::estimates

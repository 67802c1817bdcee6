#include "year_combo.h"

#include <cstring>

#include "core/host.h"
#include "core/linker.h"
#include "values/dates.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

int ProcCmbYear(int message, uint32_t, uint32_t, decl::jorval::YearComboBlock* block) {
    if (block == nullptr || block->year == nullptr) return 0;
    if (message != decl::kavune::kComboShow && message != decl::kavune::kComboEdited) return 0;
    // The caller's year may lie at an odd address of a packed state.
    int16_t year = 0;
    std::memcpy(&year, block->year, sizeof year);
    return year >= values::SplitDate(block->first).year && year <= values::SplitDate(block->last).year ? 1 : 0;
}

}  // namespace

void RegisterYearCombo(Host& host) {
    host.linker().HostModule("JORVAL").Add<decl::jorval::f_ProcCmbYear_, &ProcCmbYear>();
}

}  // namespace velta::host

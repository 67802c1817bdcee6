// The limit checks of a typed distribution row: against the row's annual estimate sum and against
// the estimate still free up to the distribution's month for the row's short KEKV. They inform;
// they never change or refuse the sum.
#pragma once

#include <cstdint>

namespace velta::network {

// The values of the current grid row the checks read; sums with 6 decimals.
struct DistrRowValues {
    int32_t kekv;       // KshTmpD_KEKVRcd
    int32_t kpkv;       // KshTmpD_KPKVRcd
    int32_t org;        // KshTmpD_OrgRcd
    int32_t kdb;        // KshTmpD_KDBRcd
    int64_t typed;      // KshTmpD_SumY
    int64_t annual;     // sKshDstrKsh
    int32_t shortKekv;  // sKshSKEKVRcd
};

// PayEK_RcdPar of the KEKV; 0 when it has no parent.
int32_t KshKEKVParentOf(int32_t kekv);

// The month-to-date rest of the row's short KEKV for the header in g_distr: the estimate of the
// months up to the header's, less the sums distributed before this header and this header's own
// working rows of the workstation. 0 for a sub-code row while "sUnoOp_DatSmR" is 1.
int64_t KshDistrCalcMonthRest(const DistrRowValues& row, bool networkDetail);

// The annual check, then the monthly one over the rest; true when either found an overrun.
bool KshDistrCheckLimits(const DistrRowValues& row, int64_t monthRest);

}  // namespace velta::network

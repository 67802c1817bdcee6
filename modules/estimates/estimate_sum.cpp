/*
 * Passes the request on to KshSumYearOnParams_, which takes the scalars by address; they are
 * parameters and locals of this call, so the addresses end with it.
 */
#include "estimate_sum.h"

#include "velta/abi/procs/molvex.h"
#include "velta/proc.h"

namespace velta::estimates {

namespace {
rt::Proxy<decl::molvex::KshSumYearOnParams_> KshSumYearOnParams_;
}  // namespace

MeroFD* KshSumSmAndCh(uint16_t date, const char* kpkv, const char* kekv, int32_t receiver, uint8_t fund,
                      uint8_t variant, const char* revenueCode) {
    uint8_t found = 0;
    uint8_t byGroup = 0;
    return KshSumYearOnParams_(&date, kpkv, kekv, &receiver, &fund, &variant, &found, &byGroup, revenueCode);
}

}  // namespace velta::estimates

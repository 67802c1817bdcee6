#include "amount_scale.h"

#include <algorithm>

#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/site.h"

namespace velta::budget {

namespace {

constexpr int kStoredDecimals = 6;

}  // namespace

int32_t AccountingDecimals() {
    static rt::Proxy<decl::dezorav::f_GetAccMn_> f_GetAccMn_;
    return std::clamp(f_GetAccMn_(rt::XSystemInfo().nationalCurrency), 0, kStoredDecimals);
}

int64_t ScaleOfDecimals(int32_t decimals) {
    int64_t scale = 1;
    for (int32_t i = std::clamp(decimals, 0, kStoredDecimals); i < kStoredDecimals; ++i) scale *= 10;
    return scale;
}

int64_t AmountScale() { return ScaleOfDecimals(AccountingDecimals()); }

}  // namespace velta::budget

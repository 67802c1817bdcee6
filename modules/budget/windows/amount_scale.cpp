#include "amount_scale.h"

#include <algorithm>

#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/site.h"

namespace velta::budget {

namespace {

constexpr int kStoredDecimals = 6;

}  // namespace

int64_t AmountScale() {
    static rt::Proxy<decl::dezorav::f_GetAccMn_> f_GetAccMn_;
    const int decimals = std::clamp(f_GetAccMn_(rt::XSystemInfo().nationalCurrency), 0, kStoredDecimals);
    int64_t scale = 1;
    for (int i = decimals; i < kStoredDecimals; ++i) scale *= 10;
    return scale;
}

}  // namespace velta::budget

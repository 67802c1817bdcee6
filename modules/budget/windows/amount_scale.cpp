/*
 * Asks for the national currency's decimals on each call and turns them into a power of ten.
 */
#include "amount_scale.h"

#include <algorithm>

#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/site.h"

namespace velta::budget {

namespace {

constexpr int kStoredDecimals = 6;

}  // namespace

int AccountingDecimals() {
    static rt::Proxy<decl::dezorav::f_GetAccMn_> f_GetAccMn_;
    return std::clamp(f_GetAccMn_(rt::XSystemInfo().nationalCurrency), 0, kStoredDecimals);
}

int64_t AmountScale() {
    int64_t scale = 1;
    // With 2 decimals the loop runs four times and gives 10000; with 6 it does not run and the
    // scale stays 1.
    for (int i = AccountingDecimals(); i < kStoredDecimals; ++i) scale *= 10;
    return scale;
}

}  // namespace velta::budget

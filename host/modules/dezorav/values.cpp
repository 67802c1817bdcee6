#include "values.h"

#include <cstdint>

#include "core/host.h"
#include "core/linker.h"
#include "values/decimal.h"
#include "velta/abi/procs/dezorav.h"

namespace velta::host {

namespace {

namespace dezorav = decl::dezorav;

constexpr uint8_t kNationalDecimals = 2;  // the only currency the stand-in keeps

bool IsSum(const MeroFD* field) { return field != nullptr && field->type == kTypeSum && field->storage != nullptr; }

// The source's sum, rounded to the currency's decimals, in the target's scale; 0 after a note
// when either is not a sum field or the sum does not fit.
int CopySum(MeroFD*, MeroFD* target, const MeroFD* source) {
    if (source == nullptr) return IsSum(target) ? 1 : 0;
    Host& host = *Host::Current();
    if (!IsSum(target) || !IsSum(source)) {
        host.transcript().Note("DEZORAV: not a sum field");
        return 0;
    }
    values::Decimal value, rounded, scaled;
    if (values::Decimal::Make(*static_cast<const int64_t*>(source->storage), source->decimals, value) !=
            values::Status::kOk ||
        value.Round(kNationalDecimals, rounded) != values::Status::kOk ||
        rounded.Rescale(target->decimals, scaled) != values::Status::kOk || scaled.unscaled() > INT64_MAX ||
        scaled.unscaled() < INT64_MIN) {
        host.transcript().Note("DEZORAV: the sum does not fit its field");
        return 0;
    }
    *static_cast<int64_t*>(target->storage) = static_cast<int64_t>(scaled.unscaled());
    return 1;
}

// The field is shown in the currency from now on, with the source's sum when one is given.
int TakeInCurrency(MeroFD* currency, MeroFD* target, const MeroFD* source) {
    if (CopySum(currency, target, source) == 0) return 0;
    target->shownDecimals = kNationalDecimals;
    return 1;
}

}  // namespace

void RegisterCurrencyValues(Host& host) {
    ProcedureTable& dezorav = host.linker().HostModule("DEZORAV");
    dezorav.Add<dezorav::f_GetValSm_, &TakeInCurrency>();
    dezorav.Add<dezorav::f_PutValSm_, &CopySum>();
}

}  // namespace velta::host

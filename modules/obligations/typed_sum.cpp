/*
 * Rounds a sum field in place by passing it as both field arguments of the DEZORAV procedure.
 */
#include "typed_sum.h"

#include "velta/abi/procs/dezorav.h"
#include "velta/proxies.h"

namespace velta::obligations {

void RoundTypedSum(MeroFD* field) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    if (field == nullptr || field->type != kTypeSum) return;
    f_GetValSm_(nullptr, field, field);
}

}  // namespace velta::obligations

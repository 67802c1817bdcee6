#include "estimate_link.h"

#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kelvos.h"
#include "velta/proxies.h"

namespace velta::brasko {

void SaveRfoEstimateLink() {
    static rt::Proxy<decl::kelvos::s_SaveKelvosLnkD_> s_SaveKelvosLnkD_;
    if (g_named.smtRcd == 0) return;
    decl::kelvos::KelvosLink link{};
    // The link saved is the obligation's own, also when the form showed the legal commitment's.
    link.estimate = &g_named.smtRcd;
    link.docKind = obligations::kObligationDocCode;
    link.record = &obligations::g_rubFin.rcd;
    link.fromCommitment = 0;
    s_SaveKelvosLnkD_(&link, 0);
}

}  // namespace velta::brasko

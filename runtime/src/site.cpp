/*
 * Answers questions about the current site from the system information. Without that information
 * an all-zero record stands in, so the site reads as 0 and multi-site as off.
 */
#include "velta/site.h"

#include "velta/abi/procs/dalpin.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"

namespace velta::rt {

const SystemInfo& XSystemInfo() {
    static const SystemInfo kNone{};
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? *info : kNone;
}

bool XMultiSite() { return XSystemInfo().multiSite != 0; }

int32_t XSite() { return static_cast<int32_t>(XSystemInfo().site); }

int32_t XSiteKey() { return XMultiSite() ? XSite() : 0; }

bool XChooseSite() {
    static Proxy<decl::dalpin::f_SteFrmDict_> f_SteFrmDict_;
    // The dictionary call is not made at all outside multi-site mode.
    return XMultiSite() && f_SteFrmDict_(0, 1) != 0;
}

bool XSiteGrantsNoRights() { return XMultiSite() && (XSite() == 0 || XSystemInfo().siteFlag != 0); }

}  // namespace velta::rt

/*
 * Answers a DALPIN procedure from the host's system information alone: a nonzero site gives 1,
 * zero gives 0, and the transcript notes which.
 */
#include "site_dictionary.h"

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/dalpin.h"

namespace velta::host {

namespace {

int SteFrmDict(int, int) {
    // Current() is used untested, so a host must be current during the call.
    Host& host = *Host::Current();
    const bool chosen = host.systemInfo().site != 0;
    host.transcript().Note(chosen ? "DALPIN: site " + std::to_string(host.systemInfo().site) + " chosen"
                                  : std::string("DALPIN: no site chosen"));
    return chosen ? 1 : 0;
}

}  // namespace

void RegisterSiteDictionary(Host& host) {
    host.linker().HostModule("DALPIN").Add<decl::dalpin::f_SteFrmDict_, &SteFrmDict>();
}

}  // namespace velta::host

/*
 * Answers the site dictionary by making the oldest queued site, if there is one, the host's site
 * and reporting whether the host then has a site.
 */
#include "site_dictionary.h"

#include <deque>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/dalpin.h"

namespace velta::host {

namespace {

std::deque<uint32_t> g_choices;

int SteFrmDict(int, int) {
    Host& host = *Host::Current();
    if (!g_choices.empty()) {
        host.systemInfo().site = g_choices.front();
        g_choices.pop_front();
    }
    const bool chosen = host.systemInfo().site != 0;
    host.transcript().Note(chosen ? "DALPIN: site " + std::to_string(host.systemInfo().site) + " chosen"
                                  : std::string("DALPIN: no site chosen"));
    return chosen ? 1 : 0;
}

}  // namespace

void RegisterSiteDictionary(Host& host) {
    // Choices queued earlier are dropped, so a site must be queued after registration.
    g_choices.clear();
    host.linker().HostModule("DALPIN").Add<decl::dalpin::f_SteFrmDict_, &SteFrmDict>();
}

void QueueSiteChoice(uint32_t site) { g_choices.push_back(site); }

}  // namespace velta::host

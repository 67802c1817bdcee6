// DALPIN's site dictionary, as far as modules rely on it: the stand-in's user keeps the site the
// host runs under, so a choice is made exactly when the host has a site; a site a test or scenario
// queued is chosen instead, and becomes the site the host runs under.
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

void RegisterSiteDictionary(Host& host);
// The next choice in the dictionary takes this site.
void QueueSiteChoice(uint32_t site);

}  // namespace velta::host

// DALPIN's site dictionary, as far as modules rely on it: the stand-in's user keeps the site the
// host runs under, so a choice is made exactly when the host has a site.
#pragma once

namespace velta::host {

class Host;

void RegisterSiteDictionary(Host& host);

}  // namespace velta::host

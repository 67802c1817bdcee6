// NORGAI's analytics rows, as far as document modules rely on them: the distribution of a document
// over analytic cards moves between FinAnl and the editor's temporary TFinAnl, which is open on
// the same connection while the editor runs.
#pragma once

namespace velta::host {

class Host;

void RegisterAnalyticsRows(Host& host);

}  // namespace velta::host

// KAVUNE's audit list: each record a module creates is one row of PrtLevel1 with the user.
#pragma once

namespace velta::host {

class Host;

void RegisterAuditRecords(Host& host);

}  // namespace velta::host

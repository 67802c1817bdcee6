// DEZORAV's generic table-value service, as far as the estimate module relies on it: a row of an
// open table written from the caller's field buffers, updated by its record-number key or inserted.
#pragma once

namespace velta::host {

class Host;

void RegisterTableValues(Host& host);

}  // namespace velta::host

// BRISEL's number registers, as far as a deleting document relies on them: it gives its number back.
// The host keeps no register of issued numbers, so giving one back only answers 1 (the call log
// shows it).
#pragma once

namespace velta::host {

class Host;

void RegisterDocumentNumbers(Host& host);

}  // namespace velta::host

// HURNEK's saved selection settings: a window's block per user, document kind and window, kept whole
// in the host table SelSvPrm.
#pragma once

namespace velta::host {

class Host;

void RegisterSavedSelections(Host& host);

}  // namespace velta::host

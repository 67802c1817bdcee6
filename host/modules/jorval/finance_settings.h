// JORVAL's finance and postings settings, as far as document modules rely on them: the value new
// payment documents carry (the firm's parameter "AccPaymentSetting") and whether documents' postings
// may be edited ("SsuPostingsEditable" non-zero), read from CrtParm; 0 without the parameter.
#pragma once

namespace velta::host {

class Host;

void RegisterFinanceSettings(Host& host);

}  // namespace velta::host

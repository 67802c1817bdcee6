// JORVAL's finance settings, as far as document modules rely on them: the value new payment
// documents carry, read from the firm's parameter "AccPaymentSetting" (CrtParm; 0 without it).
#pragma once

namespace velta::host {

class Host;

void RegisterFinanceSettings(Host& host);

}  // namespace velta::host

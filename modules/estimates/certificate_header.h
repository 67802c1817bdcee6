// The change-certificate header form's rules over the certificate in the KshChanges buffer.
#pragma once

#include <cstdint>

namespace velta::estimates {

// A new certificate of a numbered document kind takes its number from the number register of the
// numbering handle; true when it did.
bool NumberNewCertificate(uint16_t handle);

// The confirmation's checks: the date within the year of the module's month (`month`, 0 for
// January), the register number (digits only, at most 999), and no other certificate of the estimate
// with the same number, network code and date. True when the certificate may be saved; a failing
// check tells the user.
bool ConfirmCertificateHeader(uint16_t handle, int month, uint8_t isNew);

}  // namespace velta::estimates

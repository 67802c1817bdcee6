// The change-certificate header form "KSH\wKshChng" over the certificate in the KshChanges buffer, of
// the estimate in the Tervane buffer.
#pragma once

#include <cstdint>

namespace velta::estimates {

struct CertificateFormParams {
    uint8_t isNew;
    uint8_t readOnly;
    int16_t month;  // the list's working month, 0 for none
};

// Runs the form modally; 60417 when the user confirmed the certificate (nothing is written by the
// form).
int RunCertificateHeaderForm(const CertificateFormParams& params);

int KshChngFrmProc(int event, intptr_t argument);

}  // namespace velta::estimates

// The document windows the estimate lists open: the detail windows over the working rows and the
// header forms. Each runs its form modally and answers the form's end code (60417 confirmed).
#pragma once

#include <cstdint>

namespace velta::estimates {

// "KSH\wKshDet" over the working rows of the estimate, "KSH\wKshChngDet" over those of the
// certificate.
int RunEstimateDetail();
int RunChangeDetail();
// "KSH\wTervaneFrm" over the header in the Tervane buffer; "KSH\wKshChng" over the certificate in
// the KshChanges buffer.
int RunEstimateHeaderForm(bool isNew, uint8_t listMode, bool mayEdit);
int RunCertificateHeaderForm(bool isNew);

}  // namespace velta::estimates

// The parameter form "KSH\wKshImpPrm" of the DBF exports and the certificate report: in change mode
// it lists the certificates for the user to mark in mark set 2977, which it keeps on the server for
// the station when it closes.
#pragma once

#include <cstdint>

namespace velta::estimates {

constexpr uint32_t kExportMarks = 2977;

// Runs the form in change mode or estimate mode; its end code, 60417 when confirmed.
int RunImportParameterForm(bool changes);
// The marks of set 2977 go, here and on the server (the report's command 1950 and the form's
// opening).
void DropExportMarks();
// The form's event handler.
int KshImpPrmFormProc(int event, intptr_t parameter);

}  // namespace velta::estimates

// The module's link-picture dictionaries, its import layouts and the fields of its planned-sum import.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

// The import layouts in the order start-up links them; null-terminated.
extern PIC* const g_importLayouts[];
// The layouts the module's own importers read.
PIC* PlannedSumLayout();           // _BDJIMP
PIC* LegalObligationLayout();      // _RUBFD07
PIC* FinancialObligationLayout();  // _RUBFD08

constexpr uint16_t kImportTypeNameLength = 20;
extern uint8_t g_typImpCd;
extern char g_typImpNm[TextBytes(kImportTypeNameLength)];
extern uint8_t g_bdjPImp;   // 1: the row was touched by this import
extern int32_t g_bdjPBmrk;  // the row's bookmark in BdjParam, 0 for a new row

// TypImp_Cd, TypImp_Nm, BdjP_Imp, BdjP_Bmrk.
constexpr int kModuleFieldCount = 4;
extern MeroFD g_moduleFields[kModuleFieldCount];

}  // namespace velta::budget

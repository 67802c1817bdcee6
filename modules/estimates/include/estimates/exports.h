// The procedures Tervane exports, in the order of its export list; other modules call them by name.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::tervane {

// List procedures of the two estimate windows: (message, parameter) -> 1 when consumed.
VELTA_PROCEDURE(Tervane, f_ProcTervaneExpend_, int(int message, intptr_t parameter));
VELTA_PROCEDURE(Tervane, f_ProcTervaneRevenues_, int(int message, intptr_t parameter));
// The workstation's working rows of a document: filled (record, type, year or 0) and removed.
VELTA_PROCEDURE(Tervane, f_BuildTmpD_, void(int32_t document, uint8_t type, int16_t year));
VELTA_PROCEDURE(Tervane, f_ClearTmpD_, void(int32_t document));
// The setting that allows annual estimates.
VELTA_PROCEDURE(Tervane, f_GetNstrDtl_, uint8_t());
// Record ids of a KEKV, a KPKV and a revenue code; 0 when there is none.
VELTA_PROCEDURE(Tervane, f_GetKEKVRcd_, int32_t(int32_t code));
VELTA_PROCEDURE(Tervane, f_GetKPKVRcd_, int32_t(int32_t code));
VELTA_PROCEDURE(Tervane, f_GetKDBRcd_, int32_t(int32_t code));
// Combo procedures: (message, code control, name control, block).
VELTA_PROCEDURE(Tervane, b_KshKEKVCmbProc_, int(int message, uint32_t codeControl, uint32_t nameControl, void* block));
VELTA_PROCEDURE(Tervane, b_KshKPKCmbProc_, int(int message, uint32_t codeControl, uint32_t nameControl, void* block));
VELTA_PROCEDURE(Tervane, b_KshImpKPKCmbProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, void* block));
VELTA_PROCEDURE(Tervane, b_KshOrgCmbProc_, int(int message, uint32_t codeControl, uint32_t nameControl, void* block));
VELTA_PROCEDURE(Tervane, b_KshKDBCmbProc_, int(int message, uint32_t codeControl, uint32_t nameControl, void* block));
// Universal-import hooks of estimates and estimate changes: (layout script or null, the caller's
// count of imported records, mode 0 append or else replace); f_Import_ChngSmt calls _Import_ChngSmt
// by name.
VELTA_PROCEDURE(Tervane, _Import_Smt_, int32_t(void* script, int32_t* count, uint8_t mode));
VELTA_PROCEDURE(Tervane, f_Import_ChngSmt, int32_t(void* script, int32_t* count, uint8_t mode));
VELTA_PROCEDURE(Tervane, _Import_ChngSmt, int32_t(void* script, int32_t* count, uint8_t mode));
// Attaches the organisation combo to a grid column: (control, column, record variable, year).
VELTA_PROCEDURE(Tervane, f_cmbAddItemKshOrg, void(uint32_t control, uint32_t column, int32_t* record, int16_t year));
// The selections of a KPKV code and of an organisation for a report answer the chosen id (0 when
// nothing was chosen).
VELTA_PROCEDURE(Tervane, f_KshSelKPKforReport_, int32_t(uint8_t a1, int16_t a2, int32_t a3));
VELTA_PROCEDURE(Tervane, f_KshSelOrgForReport_, int32_t());
// Non-zero when the user may not change rows of the organisation.
VELTA_PROCEDURE(Tervane, AccCompare_, uint8_t(int32_t organisation));
// Net code of the top-level organisation of the current site.
VELTA_PROCEDURE(Tervane, GetKshOrgTopLevel, int32_t());
// The estimate sum with its changes: the organisation-network module's sum.
VELTA_PROCEDURE(Tervane, f_KshSumSmAndCh_,
                MeroFD*(uint16_t date, const char* kpkv, const char* kekv, int32_t receiver, uint8_t fund,
                        uint8_t variant, const char* revenueCode));
VELTA_PROCEDURE(Tervane, f_KshSelKPKforReportEdt_, int32_t(uint8_t a1, int16_t a2, int32_t a3, uint8_t a4));

// The blocks the combo procedures read; the first member is the caller's record variable.
struct KpkComboBlock {
    int32_t* record;
    uint8_t budget;
    int16_t year;
};
struct KekvComboBlock {
    int32_t* record;
    uint8_t flags;  // the low two bits: the PayEK_TypPar bit a KEKV must have; bits 2 and 4 widen
};
struct KdbComboBlock {
    int32_t* record;
    int16_t year;
};
struct OrgComboBlock {
    int32_t* record;
    uint16_t unused;
};

}  // namespace velta::decl::tervane

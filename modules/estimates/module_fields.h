// The module's own variables that its statements bind by name and the script language reads
// (dictionary _KSHKEEP).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

struct ModuleValues {
    int32_t kekv;  // filter of the detail windows, 0 = no restriction
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
    int32_t myNetCd;    // the module's own network code
    int16_t year;       // the module year
    int32_t station;    // the workstation, owner of its working rows
    int32_t docRcd;     // the document whose detail rows are open
    uint8_t last;       // the list's view: 0 initial estimate, 1 with changes, 2 from the fund manager
    int32_t docOfList;  // the only document a list's refresh reads, 0 for all
};
extern ModuleValues g_values;

extern MeroFD g_prmKshKEKV;
extern MeroFD g_prmKshKPKV;
extern MeroFD g_prmKshOrg;
extern MeroFD g_prmKshKDB;
extern MeroFD g_prmKshMyNetCd;
extern MeroFD g_prmKshYear;
extern MeroFD g_prmKshStation;
extern MeroFD g_prmKshDocRcd;
extern MeroFD g_prmKshLast;
extern MeroFD g_prmDocRcd;
// The name of an estimate's copy, as the user edits it.
extern char g_newPlanName[];
extern MeroFD g_sKshNewPlnNm;

}  // namespace velta::estimates

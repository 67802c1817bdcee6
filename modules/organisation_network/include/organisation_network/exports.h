// The procedures Molvex exports, in the order of its export list; other modules call them by name.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/procs/molvex.h"

namespace velta::decl::molvex {

// Net code of the organisation of a site; 0 when there is none.
VELTA_PROCEDURE(Molvex, KshGetNetCdByCdSte_, int32_t(int32_t site));
// Level of the site whose organisation has the net code; 0 when there is none.
VELTA_PROCEDURE(Molvex, KshGetLevByNetCd_, uint8_t(int32_t netCode));
// Degree of the fund manager of a site's accepted organisation; 0 when there is none.
VELTA_PROCEDURE(Molvex, KshGetRMByCdSte_, uint8_t(int32_t site));
// Record id of the organisation with the EDRPOU code; 0 when there is none.
VELTA_PROCEDURE(Molvex, KshGetOrgRcd_, int32_t(const char* edrpou));
// Replaces the workstation's list of the main window's organisations (part 20 of KshTmpS); a
// non-zero flag only empties it.
VELTA_PROCEDURE(Molvex, fillKshTmpS_, void(uint8_t onlyClear));
// Universal-import hook of the organisation network: (layout script, count of imported records,
// mode 0 add and update, else first delete the organisations nothing refers to).
VELTA_PROCEDURE(Molvex, _Import_FPO, int32_t(void* script, int32_t* count, uint8_t mode));
// Net code (or, TopLevel, the fund-manager code) of a site's organisation open in the year: for the
// whole year with flag 0, at some day of it otherwise; year 0 ignores the dates.
VELTA_PROCEDURE(Molvex, KshGetNetCdByCdSteAndYear_, int32_t(int32_t site, int16_t year, uint8_t anyDay));
VELTA_PROCEDURE(Molvex, KshGetNetCdByCdSteAndYearTopLevel_, int32_t(int32_t site, int16_t year, uint8_t anyDay));
// Deletes the distribution links of a bank flow document; answers 1.
VELTA_PROCEDURE(Molvex, DeleteFromKshDistrInFlow_, uint8_t(int32_t flowDocument));

}  // namespace velta::decl::molvex

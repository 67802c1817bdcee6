// The network lookups: the organisation of a site, its codes, level and degree, the workstation's
// organisation list, the links of bank flow documents and the estimate of a distribution.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/records.h"

namespace velta::network {

// A one-byte setting of the network (group 30); one the settings service cannot deliver reads 0.
uint8_t NetworkSetting(const char* name);
// The EDRPOU of the current site (multi-site mode) or of the firm's card; empty when none.
std::string OwnEdrpou();
// The KVK code of the site's card; empty when it has none.
std::string KshGetSiteKvk(int32_t site);

int32_t KshGetNetCdByCdSte(int32_t site);
int32_t KshGetNetCdByCdSteAndYear(int32_t site, int16_t year, uint8_t anyDay);
int32_t KshGetNetCdByCdSteAndYearTopLevel(int32_t site, int16_t year, uint8_t anyDay);
// The net code (with `superior` the superior's code) of the site's organisation open on the date.
int32_t KshGetNetCdOnDate(int32_t site, uint16_t date, bool superior);
// The counterparty (PtnRk) and the site (Dalpin) of an EDRPOU code; 0 when none.
int32_t KshGetOrgByEdrpou(const char* edrpou);
int32_t KshGetSiteByEdrpou(const char* edrpou);
// The counterparty of an EDRPOU code; 0 when none.
int32_t KshGetPtnByEdrpou(const char* edrpou);
// The pending organisation of an EDRPOU code (`pending` 1), else the accepted one (`pending` 0).
int32_t KshGetPendingOrgByEdrpou(const char* edrpou, uint8_t* pending);
// The accepted organisation of a net code, open on `date` unless it is 0; 0 when none.
int32_t KshGetOrgByNetCd(int32_t netCode, uint16_t date);
// The pending organisation of a net code, else the accepted one whatever its dates; 0 when none.
int32_t KshGetAnyOrgByNetCd(int32_t netCode);
// 1 when an accepted organisation has the EDRPOU and the exchange record's KRK, KVK and net code.
uint8_t KshOrgExistsByKeys(const char* edrpou);
// The code of a treasury record read as a number; 0 when none.
int32_t KshGetDKUNum(int32_t* treasury);
uint8_t KshGetLevByNetCd(int32_t netCode);
uint8_t KshGetRMByCdSte(int32_t site);
void FillKshTmpS(uint8_t onlyClear);
uint8_t DeleteFromKshDistrInFlow(int32_t flowDocument);
// Fills Distr_KshRcd of the distribution buffer with the main (else the original) plan of its year,
// fund and budget; 1 when found, else 0 after telling the user.
uint8_t KshFindDistrEstimate();

}  // namespace velta::network

// The host's system information record and the workstation's site in it, read at every call: the
// user's choice of another site changes the record, so a module keeps no copy of it.
#pragma once

#include <cstdint>

#include "velta/abi/records.h"

namespace velta::rt {

// The record (MALTORN s_GetDornInfo_), or one of zeros when the host gives none.
const SystemInfo& XSystemInfo();
// Whether the installation keeps several sites.
bool XMultiSite();
// The workstation's site; 0 without the record.
int32_t XSite();
// The site a multi-site installation keys its rows by: the workstation's, or 0 in single-site mode.
int32_t XSiteKey();
// In multi-site mode, the user chooses a site in the site dictionary; true when one was chosen, which
// the record then holds. False at once in single-site mode.
bool XChooseSite();
// In multi-site mode a site of code 0, or one flagged so, grants the user no rights.
bool XSiteGrantsNoRights();

}  // namespace velta::rt

// The users' memory of the detail windows in KshDetStt: the filter by KEKV, KPKV, organisation and
// KDB of a document (prmKshKEKV, prmKshKPKV, prmKshOrg, prmKshKDB), and the chosen query of a list,
// which belongs to a user and a state type only (document record 0).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// State types: 1 and 4 the estimate-detail window, 2 the change-detail window, 3 distributions.
// The document record of the type's filter: the current estimate, certificate or distribution.
int32_t DetSttDocRecord(int32_t type);

// The first load of a user and document creates the state row with zeros.
void LoadDetailFilter(int32_t type);
void SaveDetailFilter(int32_t type);

// The caller's fields are named hcQueryID and hcIsUser for type 4, gsQueryID and gsIsUser otherwise.
void LoadQueryState(int32_t type, MeroFD* queryId, MeroFD* ownQuery);
void SaveQueryState(int32_t type, MeroFD* queryId, MeroFD* ownQuery);

}  // namespace velta::estimates

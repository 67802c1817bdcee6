// The users' rows of KshDetStt, keyed by user, state type and document record: the filter by KEKV,
// KPKV, organisation and KDB of a detail window, and a grid's chosen query. Both the estimate
// windows and the distribution rows keep theirs here, through the same statements.
#pragma once

#include <array>
#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// The filter fields are named prmKshKEKV, prmKshKPKV, prmKshOrg and prmKshKDB, in this order; the
// first load of a key creates its row with zeros.
using FilterFields = std::array<MeroFD*, 4>;
void LoadFilterOf(int32_t type, int32_t document, const FilterFields& fields);
void SaveFilterOf(int32_t type, int32_t document, const FilterFields& fields);

// The query fields are named hcQueryID and hcIsUser for type 4, gsQueryID and gsIsUser otherwise.
void LoadQueryOf(int32_t type, int32_t document, MeroFD* queryId, MeroFD* ownQuery);
void SaveQueryOf(int32_t type, int32_t document, MeroFD* queryId, MeroFD* ownQuery);

}  // namespace velta::estimates

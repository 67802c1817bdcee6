// The data fields of the module's dictionaries: the posting-template fields ("_FLOW_P1",
// "_FLOW_P7", and the tax-payment fields of "_FLOW_P9") and the register's report fields ("_FLW_REP", "_FLW_RP7").
#pragma once

#include <vector>

#include "velta/abi/fd.h"

namespace velta::dobrant {

// The fields of one of the four dictionaries, in its order.
std::vector<FdHead*> DataFieldEntries(const char* dictionary);
// The field of that name, or null.
MeroFD* DataFieldNamed(const char* name);

}  // namespace velta::dobrant

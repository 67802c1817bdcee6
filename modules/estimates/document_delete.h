// Deleting an estimate or a change certificate with all its data.
#pragma once

#include <cstdint>

namespace velta::estimates {

// The analytics and marks of the document's cells, its rows and its header go in one transaction,
// with the document code of the header buffer (Tervane_CdDoc or KshChng_CdDoc); a failing step takes
// every earlier one back. 1 when committed; a failure the statements do not report themselves (the
// analytics' host module, the transaction) is told to the user.
int DeleteDocumentData(bool isChange, int32_t header);

}  // namespace velta::estimates

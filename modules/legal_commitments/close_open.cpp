// UobCloseOpen: the marked commitments of a list closed (posted) or opened (unposted) together.
#include "commitment_routines.h"
#include "post_documents.h"

namespace velta::savrel {

void UobCloseOpen(uint8_t close, int32_t unused, TableDescr* base, uint32_t markList) {
    obligations::ChangeRubRecState(close, unused, base, markList);
}

}  // namespace velta::savrel

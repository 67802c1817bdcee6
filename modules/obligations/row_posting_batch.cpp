#include "row_posting_batch.h"

namespace velta::obligations {

void RowPostingBatch::Finish() {
    if (transaction_.Commit() == 0) report_.CommitFailed();
    report_.Show();
}

}  // namespace velta::obligations

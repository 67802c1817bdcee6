/*
 * Ends a run: an abandoned one never reaches Commit, yet is reported like a failed commit.
 */
#include "row_posting_batch.h"

namespace velta::obligations {

bool RowPostingBatch::Finish() {
    const bool stored = !abandoned_ && transaction_.Commit() != 0;
    if (!stored) report_.CommitFailed();
    report_.Show();
    return stored;
}

}  // namespace velta::obligations

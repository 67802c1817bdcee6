// Grouping the legal commitments of one contract under a head: the head takes over their sums,
// KEKV lines, financial commitments and analytics; the others stay, merged and closed.
#pragma once

#include <cstdint>

namespace velta::ardelin {

// Command 1106: groups the commitments marked in set 1704 under `head`, the current row, after the
// question and the checks, as one transaction; true when the group was written (the marks are then
// cleared and the caller re-reads the head's row).
bool GroupRubRec(int32_t head);
// 1 when the marked commitments may be grouped under `head`, else 0 after its message; a member
// with a withdrawn KEKV line is asked about and, on yes, unmarked.
int CheckRubRecGrouping(int32_t head);
// Moves one commitment's KEKV lines, financial commitments and analytics to the head, inside the
// caller's transaction; false at the first statement or line that failed.
bool MergeRubRec(int32_t head, int32_t merged);

}  // namespace velta::ardelin

// Posting of distribution rows to the general ledger, one PELDOR document (kind 335) per row of the
// header in the buffer; the row grid's commands 281, 274 and 275 run them.
#pragma once

#include <cstdint>

namespace velta::network {

inline constexpr int16_t kDistrDocCode = 335;

// The filtered rows (all: the filter cleared first); 1 after a run that reached PELDOR, 0 when
// refused, without a storage place, or when the run stored nothing (told, and not told as done).
int KshDistrPostRows(int all);
// The row grid's current working row through PELDOR's editor (mode non-zero: no question, editor
// mode 0); the editor's answer.
int KshDistrPostRow(int mode);
// The current working row's postings generated for the storage place; 2 after a user break.
int KshDistrAutoPostRow(int32_t handle);
// Withdraws the filtered rows; 2 after a user break, else 0.
int KshDistrUnpostRows(int all);

}  // namespace velta::network

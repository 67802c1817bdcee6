// The estimate-detail window's edits: whether a cell may be edited, the lock of its line held until
// the save, and the save of the marked rows.
#pragma once

#include <cstdint>

namespace velta::estimates {

// A cell of a working row of the estimate g_values.docRcd.
struct EstimateCell {
    int32_t org;
    int32_t kekv;
    int32_t kpkv;
    int32_t kdb;
    int64_t parRcd;     // the row's line (KshTmpD_ParRcd); set when the edit finds or creates it
    int column;         // 0..11 a month, 12 the year; any other value is not a sum column
    bool changeMarked;  // a change certificate changes this sum of the line
};

// A line's posting state as PELDOR keeps it: document code, document, kind of detail, line.
struct PostedState {
    int16_t docCode;
    int32_t document;
    int32_t kind;
    int64_t line;
};

// True when the user may change the line's sums: the change right on the organisation, a KEKV without
// children, the line not posted. Otherwise the user is told why.
bool LineEditable(int32_t org, int32_t kekv, const PostedState& state);

// Tells the user that a new line could not be written.
void ReportLineNotCreated();

// True when the cell may be edited: the user has the change right, the KEKV has no children, the line
// is not posted, the sum is not changed by a certificate, and the line (found or created for a new
// key combination) is locked for this window. Otherwise the user is told why.
bool BeginEstimateEdit(EstimateCell& cell);

// Writes the station's marked rows into their lines and clears their marks in one transaction; only
// after the commit are the window's locks released. 0 when a statement or the commit failed: nothing
// is written, the rows stay marked and the locks held.
int SaveEstimateRows();

// Releases every line lock the window holds.
void ReleaseEstimateLocks();

}  // namespace velta::estimates

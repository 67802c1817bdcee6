// The analytic cards of one sum cell of a detail window's line (command 286): the cell's column, and
// the distribution editor over the cell with its mark (KshCel or ChngCel) kept while a distribution
// refers to it.
#pragma once

#include <cstdint>

namespace velta::estimates {

// The column of the grid's cell: 1..12 a month, 13 the year; 0 after telling the user that the cell
// is not a sum of the estimate (of a change).
int SumCellColumn(const char* fieldName, bool isChange);

struct DistributedCell {
    bool isChange;
    int64_t line;  // KshDet_Rcd or ChngDet_Rcd
    int column;
    int16_t documentCode;
    int16_t cardFile;
    uint16_t date;
    bool readOnly;
    // The estimate's cell shown beside the analytic sums its change lines gave the same keys and
    // column (the working-row buffer's row).
    bool withChanges;
};

// Runs NORGAI's editor over the cell's distribution. When the user saved one, the cell's mark is moved
// to the cell or, for a new cell, inserted with the record number drawn for it, the distribution is
// saved under the mark, and the mark goes when no distribution refers to it, all in one transaction.
// 1 when a distribution was saved.
int EditCellDistribution(const DistributedCell& cell);

}  // namespace velta::estimates

// How a legal commitment's row of the register's grids is read and drawn: its KEKV breakdown text
// and its row style.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta::ardelin {

// What the row style of a commitment depends on.
struct CommitmentRowState {
    uint8_t err;            // RubRec_Err
    uint8_t groupHead;      // RubRec_GrpHd
    int32_t group;          // RubRec_Grp
    int64_t paymentRest;    // sFinRstSmPRest
    int64_t analyticsRest;  // sFinRstSmARest
};

constexpr int kPostedRowStyle = 64;  // drawn in addition when RUBREC_MB is set

// The row's style: an error first, then a group head, a merged commitment, and otherwise the
// remainder the payment control (sRubNstRdCont: 1 or 3 the payments, else the analytics) follows.
int CommitmentRowStyle(const CommitmentRowState& row, uint8_t paymentControl);
// The lines of tmKEKV in its index order as "npp/code=sum " pieces, cut within `room` characters.
std::string KekvLinesText(size_t room);
// The grids' read procedure: the row's sFinRstShRz from its commitment's KEKV lines, loaded into
// tmKEKV; 0 when the row has no such field.
int RubRecReadRow(int32_t reason, TableDescr* row);

}  // namespace velta::ardelin

// KEKV lines grouped by shortened KEKV codes: the group of a code comes from the dictionary payek,
// and every line of a breakdown learns the total of its group.
#pragma once

#include <cstdint>

#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::obligations {

// The fields of a KEKV breakdown that the grouping reads and writes.
struct KekvGroupFields {
    MeroFD* code;              // the line's KEKV record
    MeroFD* sum;               // the line's sum
    MeroFD* group;             // 4-byte: the line's shortened-KEKV group, 0 for none
    MeroFD* groupSum;          // the total of the line's group
    MeroFD* erased = nullptr;  // 1-byte: a line deleted in the editor, left out of its group's total
};

// `lookup` is the statement "qw" (parameter KEKV_KEKRcd, result KEKV_RcdSCRK), both fields of
// `commitmentKekv`. The group of the code (into `target` when found), 0 when payek lacks it.
int32_t GetKekvScrk(const Statement& lookup, TableDescr& commitmentKekv, const MeroFD* code, MeroFD* target);

// Every line of a group gets the total of the group's lines not erased as its group sum, a line without a group its own
// sum; a line whose code payek lacks keeps its group and group sum. The table's state is kept.
void FillScrkSums(const Statement& lookup, TableDescr& commitmentKekv, TableDescr* breakdown,
                  const KekvGroupFields& fields);

}  // namespace velta::obligations

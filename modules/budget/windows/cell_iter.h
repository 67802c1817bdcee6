// A cursor over the budget cells of one slot kind that a row container hands out, in date order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cell_store.h"

namespace velta::budget {

class CellIter {
public:
    struct Cell {
        uint16_t date;
        uint32_t rowKey;
        int64_t value;
    };

    // Positioned on the first cell.
    CellIter(const TBdjRows& rows, int32_t slotKind) {
        rows.CollectCells(
            [this](uint16_t date, uint32_t rowKey, int64_t value) {
                cells_.push_back({date, rowKey, value});
            },
            slotKind);
    }

    bool AtEnd() const { return at_ >= cells_.size(); }
    // The current cell; only while not at the end.
    const Cell& Current() const { return cells_[at_]; }
    // One cell on, unless at the end.
    void Next() {
        if (!AtEnd()) ++at_;
    }

private:
    std::vector<Cell> cells_;
    size_t at_ = 0;
};

}  // namespace velta::budget

// The totals of one grid line over the first cell store, recomputed after an edit.
#include <cstring>
#include <iterator>

#include "amount_scale.h"
#include "budget_data.h"
#include "cell_edit.h"
#include "sum_arithmetic.h"

namespace velta::budget {

namespace {

constexpr size_t kTotalColumns = 3;

// Copies the raw number without regard to the field's decimals. The callers here pass 0, which is
// the same at any scale.
void SetValue(FieldHolder& field, int64_t value) { std::memcpy(field.Storage(), &value, sizeof value); }

}  // namespace

LocFDSum* TBdjData::ColumnField(uint32_t columnId) {
    // For an id below the first, the unsigned difference wraps to a huge index; the comparison in
    // the return rules that case out before the index is used.
    const size_t index = columnId - kFirstColumnId;
    return columnId >= kFirstColumnId && index < columnFields_.size() ? columnFields_[index].get() : nullptr;
}

void TBdjData::RecalcLine(uint32_t line, const CellStyleContext& context) { FillLine(line, &context); }

// Fills the line without cell styles. The returned field is null for an id outside the columns;
// ShowGroupLine calls this for the filling alone and ignores the result.
LocFDSum* TBdjData::SumLineTotals(uint32_t line, uint32_t columnId) {
    FillLine(line, nullptr);
    return ColumnField(columnId);
}

// Fills the cell columns from the first store and adds them up by kind as it goes. With plan cells
// of 100 and 50 and a fact cell of 30, the three totals end as 150, 30 and 120.
void TBdjData::FillLine(uint32_t line, const CellStyleContext* context) {
    // The total columns come last and have no kind of their own.
    size_t columns = columnFields_.size();
    // The size test comes first because with fewer than three columns the subtractions after it
    // would wrap. With 8 columns, the kinds at offsets 7, 6 and 5 must all be 0.
    const bool hasTotals = columns >= kTotalColumns && GetColumnKind(kFirstColumnId + columns - 1) == 0 &&
                           GetColumnKind(kFirstColumnId + columns - 2) == 0 &&
                           GetColumnKind(kFirstColumnId + columns - kTotalColumns) == 0;
    LocFDSum* planTotal = nullptr;
    LocFDSum* factTotal = nullptr;
    LocFDSum* otherTotal = nullptr;
    if (hasTotals) {
        // From here the count covers the cell columns only, which keeps the loop below from
        // filling the totals as if they were cells.
        columns -= kTotalColumns;
        planTotal = columnFields_[columns].get();
        factTotal = columnFields_[columns + 1].get();
        otherTotal = columnFields_[columns + 2].get();
        for (LocFDSum* total : {planTotal, factTotal, otherTotal}) SetValue(*total, 0);
    }
    // Cells hold the accounting currency's smallest units; the fields take them at their own decimals.
    const auto cellDecimals = static_cast<uint8_t>(AccountingDecimals());
    for (size_t i = 0; i < columns; ++i) {
        const uint32_t column = kFirstColumnId + static_cast<uint32_t>(i);
        LocFDSum& field = *columnFields_[i];
        int64_t cell = first_.GetCellSum(column, line);
        CopySum(SumOf(field), SumOperand{&cell, cellDecimals, field.GetStack()});
        LocFDSum* total = otherTotal;
        if (IsPlanColumn(column)) {
            if (context != nullptr) SetCellStyle(context->window, column, line, context->notes, context->marked);
            total = planTotal;
        } else if (IsFactColumn(column)) {
            total = factTotal;
        } else if (IsBalanceColumn(column)) {
            // A balance column is shown but enters no total.
            total = nullptr;
        }
        if (total != nullptr) budget::AddSum(SumOf(*total), SumOf(field));
    }
    if (planTotal != nullptr && factTotal != nullptr && otherTotal != nullptr) {
        CopySum(SumOf(*otherTotal), SumOf(*planTotal));
        SubSum(SumOf(*otherTotal), SumOf(*factTotal));
    }
}

// Does for the second store's row what FillLine does for a line of the first. The totals are the
// last display fields: of 7 fields, 4 are cells and 3 totals when facts are shown, otherwise 6 are
// cells and the last is the plan total.
void TBdjData::FillLineFields(uint8_t rowKey) {
    const size_t totals = showFact_ ? kTotalColumns : 1;
    if (displayFields_.size() < totals) return;
    auto firstTotal = displayFields_.end();
    // The size check above guarantees that these steps back stay within the fields.
    for (size_t i = 0; i < totals; ++i) --firstTotal;
    FieldHolder* planTotal = firstTotal->second.get();
    FieldHolder* factTotal = totals == kTotalColumns ? std::next(firstTotal)->second.get() : nullptr;
    FieldHolder* deviationTotal = totals == kTotalColumns ? std::next(firstTotal, 2)->second.get() : nullptr;
    for (FieldHolder* total : {planTotal, factTotal, deviationTotal})
        if (total != nullptr) SetValue(*total, 0);
    const auto cellDecimals = static_cast<uint8_t>(AccountingDecimals());
    for (auto display = displayFields_.begin(); display != firstTotal; ++display) {
        const uint32_t column = display->first;
        FieldHolder& field = *display->second;
        int64_t cell = second_.GetCellSum(column, rowKey);
        CopySum(SumOf(field), SumOperand{&cell, cellDecimals, field.GetStack()});
        if (IsPlanColumn(column)) budget::AddSum(SumOf(*planTotal), SumOf(field));
        // Without facts shown there is no fact total to add to, though the column's own field is
        // still filled.
        if (IsFactColumn(column) && factTotal != nullptr) budget::AddSum(SumOf(*factTotal), SumOf(field));
    }
    // Worked out after the loop, when the plan and fact totals are complete.
    if (deviationTotal != nullptr) {
        CopySum(SumOf(*deviationTotal), SumOf(*planTotal));
        SubSum(SumOf(*deviationTotal), SumOf(*factTotal));
    }
}

}  // namespace velta::budget

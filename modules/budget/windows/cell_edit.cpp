/*
 * Takes back or queues one edit of a budget cell and picks the style of noted and marked cells. A
 * CObjUPrm record carries the edit: UndoCellEdit uses its old sum and note to put the data back,
 * and CommitCellEdit hands its new sum and note to the registry. Sums stay raw 64-bit integers and
 * are scaled only when queued.
 */
#include "cell_edit.h"

#include <cstring>

#include "amount_scale.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr int32_t kNegativeLineKind = 2;
constexpr uint8_t kTotalRow = 0;

}  // namespace

CObjUPrm::CObjUPrm(int32_t decimals)
    : decimals_(decimals), newSum_("DSRUndoSM", decimals), oldSum_("DSRUndoOSM", decimals) {}

// Fields are copied one by one, so a field added to the record has to be added here as well.
std::unique_ptr<CObjUPrm> CObjUPrm::Clone(const CObjUPrm& record) {
    auto clone = std::make_unique<CObjUPrm>(AccountingDecimals());
    clone->keyPath = record.keyPath;
    clone->pathRecords = record.pathRecords;
    clone->columnId = record.columnId;
    clone->lineKind = record.lineKind;
    clone->rowKey = record.rowKey;
    clone->note = record.note;
    clone->previousNote = record.previousNote;
    clone->SetNewSum(record.NewSum());
    clone->SetOldSum(record.OldSum());
    clone->commitKind = record.commitKind;
    return clone;
}

// Copying the bytes avoids reading the field's storage through a pointer of another type; the
// storage must hold at least eight bytes.
int64_t CObjUPrm::SumOf(const LocFDSum& field) {
    int64_t sum = 0;
    std::memcpy(&sum, field.Storage(), sizeof sum);
    return sum;
}

void CObjUPrm::SetSum(LocFDSum& field, int64_t sum) { std::memcpy(field.Storage(), &sum, sizeof sum); }

// The change is taken off the lines above the cell, the cell itself and the total row. With old
// sum 100 and current and new sum 130, the upper lines and the total drop by 30; for a negative
// line they rise by 30.
void UndoCellEdit(TBdjData& data, CellTexts& notes, const CObjUPrm& params) {
    const uint32_t column = params.columnId;
    const int64_t oldSum = params.OldSum();
    const bool negative = params.lineKind == kNegativeLineKind;
    // An empty path has no last line to read, and its size minus one would wrap around.
    if (!params.keyPath.empty()) {
        const int64_t current = data.GetSum1(column, params.keyPath.back());
        const int64_t difference = negative ? current - oldSum : oldSum - current;
        if (difference != 0)
            for (size_t i = params.keyPath.size() - 1; i-- > 0;) {
                // The loop starts at the last line but one: for the path 5, 8, 12 it changes 8,
                // then 5. A path of one line changes none.
                const uint32_t line = params.keyPath[i];
                data.AddSum(column, line, data.GetSum1(column, line) + difference, kCellSet);
            }
    }
    data.AddSum(column, params.rowKey, oldSum, kCellSet);
    // An empty previous note still leaves an entry, which CellStyle treats as no note.
    notes[params.CellKeyOf()] = params.previousNote;
    const int64_t edited = params.NewSum() - oldSum;
    const int64_t total = data.GetSum2(column, kTotalRow) + (negative ? edited : -edited);
    data.AddSumLocked(column, total, kCellSet, kTotalRow);
}

void CommitCellEdit(const TBdjData& data, int32_t budget, const CObjUPrm& params, PlanEditRegistry& registry) {
    // An edit whose row is no longer in the data is dropped without being queued.
    if (!data.HasKey(params.rowKey)) return;
    const TPeriod period = data.GetPeriodRange(params.columnId);
    registry.Queue(params.commitKind, budget,
                   PlanEdit{period.start, period.end, static_cast<int32_t>(params.rowKey), params.note,
                            params.NewSum() * ScaleOfDecimals(params.Decimals())});
}

std::optional<int> CellStyle(const CellTexts& notes, const std::unordered_set<uint32_t>& marked, uint32_t cellKey) {
    const auto note = notes.find(cellKey);
    const bool noted = note != notes.end() && !note->second.empty();
    const bool isMarked = marked.contains(cellKey);
    // The combined case comes first, or a cell both noted and marked would get the style for notes
    // alone.
    if (noted && isMarked) return kStyleNotedMarked;
    if (noted) return kStyleNoted;
    if (isMarked) return kStyleMarked;
    return std::nullopt;
}

void SetCellStyle(void* window, uint32_t columnId, uint32_t rowKey, const CellTexts& notes,
                  const std::unordered_set<uint32_t>& marked) {
    static rt::Proxy<decl::kavune::s_SetStyle_> s_SetStyle_;
    // A cell with neither a note nor a mark gets no call, so its style stays as it is.
    if (const auto style = CellStyle(notes, marked, CellKey(columnId, static_cast<int32_t>(rowKey))))
        s_SetStyle_(window, columnId, *style);
}

}  // namespace velta::budget

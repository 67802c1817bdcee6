// The detail windows' grid 1: the station's working rows of the open document (g_values.docRcd),
// read into the module's working-row buffer, and the sum column of the cell the user edits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "detail_sums.h"
#include "estimate_tables.h"
#include "named_query.h"
#include "velta/forms.h"

namespace velta::estimates {

constexpr uint32_t kRowsGrid = 0x9000001;

class DetailRows {
public:
    // Runs the rows of the type (1 estimate, 2 certificate) anew and binds them to the frame's grid;
    // false when the statement failed.
    bool Refresh(MeroBFrame* frame, uint8_t type);
    void Close();
    // The rows, positioned on the grid's current row; null before the first refresh.
    TableDescr* Rows();
    // Every row's 14 sums and whether its KEKV has a parent, for the totals and the save's checks.
    struct Values {
        std::vector<std::array<int64_t, kSumColumns>> sums;
        std::vector<TotalledRow> rows;  // over `sums`
        std::vector<int64_t> lines;     // each row's permanent line, 0 before its first edit
    };
    void Read(Values& values);
    // The totals of the 14 sums over the rows: a child KEKV's row counts only when every row is one.
    std::vector<int64_t> Totals();

private:
    std::unique_ptr<obligations::NamedQuery> query_;
    int32_t type_ = 0;
};

// The column of the grid's edited cell: 0..11 a month, 12 the year, 13 the month total; -1 for any
// other column.
int EditedSumColumn(MeroBFrame* frame);
// The same column once the user typed into its cell, the cell's sum rounded to the currency's cents.
int TypedSumColumn(MeroBFrame* frame);

// Analytic cards are distributed over saved lines only: true when nothing is modified or the user
// agreed and the save passed.
bool SavedForCards(bool modified, bool (*save)());

// Record sums as one row of the grids' sum columns.
void ColumnsOf(const RowSums& from, SumRow& sums);

// The working-row buffer's sums as one row of the grids' sum columns, and back.
void ReadRowSums(SumRow& sums);
void WriteRowSums(const SumRow& sums);

}  // namespace velta::estimates

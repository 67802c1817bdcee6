// The rows of one distribution in the workstation's working rows (KshTmpD, type 3): a typed row
// written and its KEKV group rolled up into the parent row, the edit checks, the distribution
// methods, the header's total, and the save that merges the modified rows into KshDstrDet.
// The header is the one in g_distr; the station and the own net code those of g_window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "velta/abi/utf8.h"

namespace velta::network {

// A working row as the grid holds it; sums with 6 decimals.
struct DistrWorkingRow {
    int32_t rcd;     // KshTmpD_Rcd
    int64_t parRcd;  // KshTmpD_ParRcd: the saved row, 0 before the first save
    int32_t kekv;
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
    int64_t sum;  // KshTmpD_SumY
    char cmt[TextBytes(255)];
    int8_t autoMark;  // KshTmpD_Auto
};

// Writes the row (marked modified) and, when its KEKV has a parent, gives the parent's row of the
// same KPKV, organisation and KDB the sum of its sub-code rows.
void KshDistrDetWriteRow(const DistrWorkingRow& row);

// The grid was shown: the working rows of sub-codes take their saved sums.
void KshDistrDetSubCodeSums();

// True when a bank flow document pays the saved row.
bool KshDistrDetHasFlow(int64_t savedRow);

// True when the row may not be edited: another site's organisation (no message), a parent KEKV,
// a bank flow document or ledger postings (each with its message).
bool KshDistrDetEditRefused(const DistrWorkingRow& row);

// A grid row with the estimate's values the methods read.
struct DistrMethodRow {
    DistrWorkingRow row;
    int64_t annual;   // sKshDstrKsh
    int64_t before;   // sKshDstrDo
    int64_t monthly;  // sKshDstrMSum
};
// Method 1 sets (annual - before) x percent / 100, method 2 monthly x percent / 100, any other
// nothing; a changed row is marked automatic and written. Rows the edit checks refuse stay as
// they are. The number of rows changed.
int KshDistrDetApplyMethod(int method, int64_t percent, std::span<DistrMethodRow> rows);

// The header's total over the working rows: the saved sum of an unchanged row, the working sum of
// a changed or new one, sub-code rows left out; kept in g_distr.sum.
int64_t KshDistrDetTotal();

// The footer's five column totals (estimate, distributed before, rest by the register, distributed,
// rest) over the grid's rows: sub-code rows are left out unless every row is one.
struct DistrFooterRow {
    bool subCode;
    std::array<int64_t, 5> columns;
};
std::array<int64_t, 5> KshDistrDetTotals(std::span<const DistrFooterRow> rows);

// Merges every modified working row into KshDstrDet and stores the total in the header, in one
// transaction; false when anything failed, and then nothing is stored.
bool KshDistrDetSave();

}  // namespace velta::network

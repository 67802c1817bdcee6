// The row grid's data set: the station's working rows of the header in g_distr within the row
// filter, each with the estimate's figures of its keys, read into the working-row buffer
// (estimates::g_kshTmpD) and the grid values below.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "distribution_rows.h"
#include "velta/abi/fd.h"
#include "velta/abi/forms.h"

namespace velta::network {

inline constexpr uint32_t kDistrRowsGrid = 0x9000001;

// The values of the grid's current row and of the form; sums with 6 decimals.
struct DistrGridValues {
    int64_t annual;        // sKshDstrKsh: the row's annual estimate
    int64_t monthly;       // sKshDstrMSum: the estimate of the months up to the header's
    int64_t before;        // sKshDstrDo: distributed by the earlier headers of the estimate
    int64_t registerRest;  // sKshDstrRRest: monthly less before
    int64_t rest;          // sKshDstrRest: annual less before less this row
    int64_t monthRest;     // sKshDstrSKEKV
    int32_t shortKekv;     // sKshSKEKVRcd
    int64_t percent;       // sKshDstrPrcnt, whole per cent
    int32_t method;        // sKshDstrMthdCd
    int32_t entryState;    // sKshDstrEntrySt
    // sKshDstrKshSum, sKshDstrDoSum, sKshDstrRRestSum, KshTmpDSum, sKshDstrRestSum
    std::array<int64_t, 5> totals;
    int32_t queryId;   // gsQueryID
    int32_t ownQuery;  // gsIsUser
};
extern DistrGridValues g_distrGrid;

// The values by their names, for the module's kept values and the form's controls.
std::vector<FdHead*> DistrGridFields();
MeroFD* DistrGridField(const char* name);

// Runs the rows anew and binds them to the frame's grid, standing on the row of that record when it
// is still shown; false when the statement failed.
bool RefreshDistrGrid(MeroBFrame* frame, int32_t standOn);
void CloseDistrGrid();
// The data set, on the grid's current row; null before the first refresh.
TableDescr* DistrGridRows();

// The buffer's current row.
DistrWorkingRow CurrentDistrRow();
// The current row's rest: annual less before less its sum.
void KshDistrDetCalcRest();
// Every row of the data set as the methods read it; the grid stands on its first row afterwards.
std::vector<DistrMethodRow> DistrGridMethodRows();
// The footer's five totals over the data set into g_distrGrid.totals.
void KshDistrDetFooter();

}  // namespace velta::network

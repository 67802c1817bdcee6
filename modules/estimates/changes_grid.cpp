/*
 * Feeds the detail window's second grid from one query at a time. A refresh ends the previous
 * list, runs the statement under the four keys in g_kshTmpD and hands the query's data set to the
 * grid list. The result fields are bound once to the module-wide buffer g_line, so rows pass
 * through that one buffer. Ending goes in reverse: the grid list first, then the query that owns
 * its data set.
 */
#include "changes_grid.h"

#include <array>
#include <memory>
#include <vector>

#include "estimate_tables.h"
#include "field_scale.h"
#include "grid_columns.h"
#include "module_fields.h"
#include "named_query.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr size_t kChangeSums = static_cast<size_t>(kMonths) + 2;  // the months, their total, the year
// Index 12 is the months' total, the last column an annual estimate hides; index 13, the year,
// stays visible.
constexpr size_t kMonthTotal = static_cast<size_t>(kMonths);

// The row buffer the result fields point into; it has to outlive every query and the grid, hence
// the module-wide instance.
struct ChangeLine {
    char portion[TextBytes(20)];
    uint16_t date;
    std::array<int64_t, kChangeSums> sums;
};
ChangeLine g_line;

MeroFD SumField(const char* name, size_t column) {
    return DataField(name, &g_line.sums[column], kTypeSum, 0, obligations::kSumDecimals);
}

std::array<MeroFD, kChangeSums> g_sumFields = {
    SumField("KshDetSum1", 0),  SumField("KshDetSum2", 1),  SumField("KshDetSum3", 2),   SumField("KshDetSum4", 3),
    SumField("KshDetSum5", 4),  SumField("KshDetSum6", 5),  SumField("KshDetSum7", 6),   SumField("KshDetSum8", 7),
    SumField("KshDetSum9", 8),  SumField("KshDetSum10", 9), SumField("KshDetSum11", 10), SumField("KshDetSum12", 11),
    SumField("KshDetSumI", 12), SumField("KshDetSumY", 13)};
MeroFD g_portionField = DataField("KshChng_Portion", g_line.portion, kTypeText, 20);
MeroFD g_dateField = DataField("KshChng_Dt", &g_line.date, kTypeDate);

// A non-null dataSet marks a list that still has to be terminated.
kavune::DsrxList g_grid;
// Owns the data set that g_grid refers to, so it may only be reset after the list is terminated.
std::unique_ptr<obligations::NamedQuery> g_lines;

// The display scale is the storage scale here: the list only shows its lines, so they are read at
// 2 decimals once.
void ScaleSums() {
    // The fields live as long as the module, so a scale set on the first refresh holds for the
    // later ones.
    static bool scaled = false;
    if (scaled) return;
    scaled = true;
    for (MeroFD& field : g_sumFields) SetFieldScale(2, &field, nullptr);
}

// An annual estimate has no months.
int AfterFill(kavune::DsrxList* grid) {
    if (g_tervane.detail == 0) return 1;
    for (size_t column = 0; column <= kMonthTotal; ++column) HideGridColumn(grid, &g_sumFields[column]);
    return 1;
}

}  // namespace

void RefreshChangesGrid(MeroBFrame* frame, bool rowCurrent) {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetAfterRefreshProc_> s_DSRX_SetAfterRefreshProc_;
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    // Must come first: g_grid is overwritten below, and the old list could no longer be
    // terminated.
    EndChangesGrid();
    ScaleSums();
    // Without a current row no estimate's lines are read.
    int32_t none = 0;
    MeroFD noEstimate = DataField("prmKshDocRcd", &none, kTypeInt32);
    MeroFD keys[] = {DataField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd, kTypeInt32),
                     DataField("KshTmpD_KPKVRcd", &g_kshTmpD.kpkvRcd, kTypeInt32),
                     DataField("KshTmpD_OrgRcd", &g_kshTmpD.orgRcd, kTypeInt32),
                     DataField("KshTmpD_KDBRcd", &g_kshTmpD.kdbRcd, kTypeInt32)};
    auto lines = std::make_unique<obligations::NamedQuery>(
        sql::kChangeLinesOfRow,
        std::initializer_list<MeroFD*>{rowCurrent ? &g_prmKshDocRcd : &noEstimate, &keys[0], &keys[1], &keys[2],
                                       &keys[3]},
        std::initializer_list<MeroFD*>{&g_portionField, &g_dateField});
    for (MeroFD& field : g_sumFields) lines->Results().Add(&field);
    // After a failed statement g_lines is empty and dataSet null, so a later EndChangesGrid finds
    // nothing to terminate.
    if (!lines->Run()) return;
    g_lines = std::move(lines);
    g_grid = {};
    g_grid.frame = frame;
    g_grid.grid = kChangesGrid;
    g_grid.dataSet = g_lines->DataSet();
    if (s_DSRX_InitEx_(&g_grid, rt::g_meroModule) == 0) return;
    // Set before the refresh so that the first fill already hides the month columns.
    s_DSRX_SetAfterRefreshProc_(&g_grid, &AfterFill);
    s_DSRX_Refresh_(&g_grid, 0);
}

void EndChangesGrid() {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    if (g_grid.dataSet != nullptr) s_DSRX_Term_(&g_grid);
    // Cleared so that a second call does not terminate the same list again.
    g_grid.dataSet = nullptr;
    g_lines.reset();
}

std::vector<FdHead*> ChangesGridEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_sumFields) entries.push_back(&field);
    return entries;
}

}  // namespace velta::estimates

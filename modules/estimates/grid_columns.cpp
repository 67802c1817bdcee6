/*
 * Lays out the columns of the two detail grids and re-reads a single row of a document list. The
 * grids find columns by field name, so a set of name-only fields is built once and shared by all
 * later calls. DetailGridColumns shows or hides them by the flags of the current estimate header
 * and fixes the key columns after that, because their number depends on what was just hidden.
 * RefreshListRow stands apart: it works on a list's data set and passes the wanted document
 * through the module-wide g_values.docOfList.
 */
#include "grid_columns.h"

#include <array>
#include <deque>
#include <string>

#include "estimate_tables.h"
#include "module_fields.h"
#include "table_definition.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "velta/window_helpers.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

rt::Proxy<kavune::s_DSRX_IsFldInDSR_> s_DSRX_IsFldInDSR_;
rt::Proxy<kavune::s_DSRX_ShowColumn_> s_DSRX_ShowColumn_;
rt::Proxy<kavune::s_DSRX_IsColumnShown_> s_DSRX_IsColumnShown_;
rt::Proxy<kavune::s_DSRX_FixColumns_> s_DSRX_FixColumns_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;

constexpr uint32_t kGridKeyIndex = 2;
constexpr const char* kGridKey =
    "KshTmpD_TypDoc,KshTmpD_DocRcd,KshTmpD_OrgRcd,KshTmpD_KEKVRcd,KshTmpD_KPKVRcd,KshTmpD_KDBRcd";
constexpr uint32_t kDetailGridControl = 0x9000001;
constexpr uint8_t kViewFromFundManager = 2;
constexpr int32_t kRowRefreshMode = 0x80014;

constexpr const char* kComparisonNames[] = {"sKshChKsh",  "sKshChDistr", "sKshChDstrU", "sKshChOtk",
                                            "sKshChOtkU", "sKshChKshI",  "sKshChKshU"};
constexpr size_t kComparisons = std::size(kComparisonNames);
constexpr const char* kKeyNames[] = {"KshOrg_KPOL",   "KshOrg_EDRPOU", "KshOrg_ShNm",   "OrgGrp_Cd",
                                     "OrgGrp_Nm",     "sKshRstKEKVCd", "sKshRstKEKVNm", "sKshRstKPKVCd",
                                     "sKshRstKPKVNm", "sKshRstKDBCd",  "sKshRstKDBNm"};
constexpr size_t kKekvColumns = 5;  // the KEKV code and name among the key columns
// Index of sKshRstKDBCd in kKeyNames, with its name column right after it at 10. Reordering that
// array means changing both offsets.
constexpr size_t kKdbColumns = 9;

// A column by its name: the grids find their columns by the field's name.
struct Column {
    std::string name;
    MeroFD field{};
    // The field points into this object's own string, so a copied Column would still point at the
    // text of the other object. That is why copying is deleted below.
    explicit Column(std::string columnName) : name(std::move(columnName)) { field.name = name.c_str(); }
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;
};

// The column groups, built once.
struct ColumnGroups {
    std::array<Column*, kMonths> months{};
    Column* year = nullptr;
    Column* total = nullptr;
    std::array<std::array<Column*, kComparisons>, kMonths> monthComparisons{};
    std::array<Column*, kComparisons> yearComparisons{};
    std::array<Column*, kComparisons> totalComparisons{};
    std::array<Column*, std::size(kKeyNames)> keys{};
    std::deque<Column> all;  // the columns above, at addresses that stay

    // Adding to the end of a deque does not move its elements, so the pointers handed out earlier
    // stay valid while the groups are still being built.
    Column* Add(std::string name) { return &all.emplace_back(std::move(name)); }

    ColumnGroups() {
        for (int m = 0; m < kMonths; ++m) {
            months[m] = Add("KshTmpD_Sum" + std::to_string(m + 1));
            for (size_t c = 0; c < kComparisons; ++c)
                monthComparisons[m][c] = Add(kComparisonNames[c] + std::to_string(m + 1));
        }
        year = Add("KshTmpD_SumY");
        total = Add("KshTmpD_SumI");
        for (size_t c = 0; c < kComparisons; ++c) {
            yearComparisons[c] = Add(std::string(kComparisonNames[c]) + "Y");
            totalComparisons[c] = Add(std::string(kComparisonNames[c]) + "I");
        }
        for (size_t c = 0; c < std::size(kKeyNames); ++c) keys[c] = Add(kKeyNames[c]);
    }
};

const ColumnGroups& Groups() {
    static const ColumnGroups groups;
    return groups;
}

void Show(kavune::DsrxList* grid, const Column* column, bool show) {
    if (show) {
        ShowGridColumn(grid, &column->field);
    } else {
        HideGridColumn(grid, &column->field);
    }
}

template <size_t N>
void ShowAll(kavune::DsrxList* grid, const std::array<Column*, N>& columns, bool show) {
    for (const Column* column : columns) Show(grid, column, show);
}

}  // namespace

void ShowGridColumn(kavune::DsrxList* grid, const MeroFD* field) {
    // Column 0 stands for a field the grid lacks, so it must not be passed on as a column number.
    if (const uint32_t column = s_DSRX_IsFldInDSR_(grid, field); column != 0) s_DSRX_ShowColumn_(grid, column, 1);
}

void HideGridColumn(kavune::DsrxList* grid, const MeroFD* field) {
    if (const uint32_t column = s_DSRX_IsFldInDSR_(grid, field); column != 0) s_DSRX_ShowColumn_(grid, column, 0);
}

void SetFixedKeyColumns(kavune::DsrxList* grid) {
    int shown = 0;
    for (const Column* key : Groups().keys) {
        const uint32_t column = s_DSRX_IsFldInDSR_(grid, &key->field);
        // A key counts when it is both in the grid and visible: with all eleven present and the
        // KEKV pair hidden, nine columns are fixed. The count can serve as a number of leading
        // columns only while the key columns stand first in the grid.
        if (column != 0 && s_DSRX_IsColumnShown_(grid, column) != 0) ++shown;
    }
    s_DSRX_FixColumns_(grid, shown);
}

void DetailGridColumns(kavune::DsrxList* grid) {
    if (grid == nullptr) return;
    TableDescr* rows = grid->dataSet;
    // The callback can run again for the same data set, so the index is defined only when it is
    // not there yet.
    if (rt::XHasIndex(rows, kGridKeyIndex) == 0) rt::XDefineIndex(rows, kGridKeyIndex, kGridKey);
    const ColumnGroups& groups = Groups();
    const bool changes = grid->twenty == kChangeGrid;
    // A nonzero detail leaves the year column in place of the months. Otherwise the months are
    // shown, and only the change grid loses its year column and year comparisons; in the estimate
    // grid the year column is left as it was.
    if (g_tervane.detail != 0) {
        Show(grid, groups.year, true);
        Show(grid, groups.total, false);
        ShowAll(grid, groups.months, false);
        if (changes) {
            for (const auto& month : groups.monthComparisons) ShowAll(grid, month, false);
            ShowAll(grid, groups.totalComparisons, false);
        }
    } else {
        ShowAll(grid, groups.months, true);
        if (changes) {
            Show(grid, groups.year, false);
            ShowAll(grid, groups.yearComparisons, false);
        }
    }
    // This pair and the KEKV pair below are only ever hidden here, so they must already be visible
    // for an estimate that uses them.
    if (g_tervane.fond == 0 && g_tervane.kdb == 0) {
        Show(grid, groups.keys[kKdbColumns], false);
        Show(grid, groups.keys[kKdbColumns + 1], false);
    }
    if (g_tervane.noKekv != 0) {
        Show(grid, groups.keys[kKekvColumns], false);
        Show(grid, groups.keys[kKekvColumns + 1], false);
    }
    SetFixedKeyColumns(grid);
    if (g_values.last == kViewFromFundManager) rt::XShowCtlRaw(nullptr, kDetailGridControl, 0, __FILE_NAME__, __LINE__);
}

void RefreshListRow(kavune::DsrxList list, int32_t record, MeroFD* keyField) {
    TableDescr* rows = list.dataSet;
    const uint32_t index = rt::XCurIndex(rows);
    rt::XSetIndex(rows, 1, __FILE_NAME__, __LINE__);
    int32_t key = record;
    MeroFD keyValue = DataField("record", &key, kTypeInt32);
    rt::XFldAssign(keyField, &keyValue);
    // Index 1 must be keyed by keyField, since the lookup takes its value from there. The old row
    // goes before the refresh, so a document that no longer exists leaves no stale row; a new
    // document is simply not found.
    if (rt::XGetKey(rows, __FILE_NAME__, __LINE__) != 0) rt::XDelete(rows);
    // The list's statement reads only the document's rows in this mode.
    const int32_t mode = list.reserved;
    // The special mode and docOfList hold for this one refresh. docOfList is module-wide and goes
    // back to 0, or the next list to refresh would still see this document.
    list.reserved = kRowRefreshMode;
    g_values.docOfList = record;
    s_DSRX_Refresh_(&list, 0);
    list.reserved = mode;
    g_values.docOfList = 0;
    const int64_t bookmark = rt::XBookmark(rows);
    rt::XFldAssign(keyField, &keyValue);
    rt::XGetKey(rows, __FILE_NAME__, __LINE__);
    // The index in use before the call comes back before the control is redrawn, so the grid keeps
    // its row order.
    rt::XSetIndex(rows, index, __FILE_NAME__, __LINE__);
    rt::XGotoBookmark(rows, bookmark);
    rt::XRefreshCtl(list.frame, list.grid);
}

}  // namespace velta::estimates

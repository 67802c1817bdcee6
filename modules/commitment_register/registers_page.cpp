// The registers page: the register days of the accounting object, year and period, with their
// commitments' sums; adding, editing, deleting and renumbering them, and opening one.
#include <optional>

#include "access_flags.h"
#include "commitment_grid.h"
#include "common_handlers.h"
#include "menu_items.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "register_commitments.h"
#include "register_days.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;
using ob::StoredField;

// Shows the register days in a grid and keeps that grid on one row while commands change the data.
// RubDPageProc offers each event to the grid first and then dispatches it to opening, closing,
// reloading, menu states or a register command. Build runs the statement with the filter fields as
// parameters, and loading a row fills g_row, which the helpers read. A row command copies that
// row's number into the shared g_rubD record, runs, reloads and seeks the row again. The current
// row passes from closing to the next opening through g_taskState.
constexpr uint32_t kGrid = 0x9000001;
constexpr uint32_t kRowIndex = 2;
constexpr int kReload = 5501;
constexpr int kRenumber = 14;
constexpr int kEdit = 318;
constexpr int kAdd = 338;
constexpr int kDelete = 322;
constexpr int kOpenRegister = 1917;

struct DayRow {
    int32_t rcd;
    int16_t orgUnit;
    int16_t year;
    uint16_t date;
    int32_t number;
    int64_t in;   // sRubD_In
    int64_t out;  // sRubD_Out
};
DayRow g_row;

// The fields write straight into g_row, so a loaded row is read from there. OpenPage picks the two
// sums by position, 5 and 6; a field inserted before them moves those positions.
MeroFD g_rowFields[] = {
    StoredField("RubD_Rcd", nullptr, &g_row.rcd, ob::kInt32),
    StoredField("RubD_OuRcd", nullptr, &g_row.orgUnit, ob::kInt16),
    StoredField("RubD_Year", nullptr, &g_row.year, ob::kInt16),
    StoredField("RubD_Date", nullptr, &g_row.date, ob::kDate),
    StoredField("RubD_Nmr", nullptr, &g_row.number, ob::kInt32),
    StoredField("sRubD_In", nullptr, &g_row.in, ob::kSum),
    StoredField("sRubD_Out", nullptr, &g_row.out, ob::kSum),
};

std::optional<ob::NamedQuery> g_rows;

GridRecord& Grid() { return PageGrid(kRegistersPage); }
TableDescr* Rows() { return Grid().dataSet; }
bool HasRow() { return Rows() != nullptr && rt::XHasRecord(Rows()) != 0; }

// The document restriction is zeroed after the shared filter is set, so it ends at 0 whatever that
// step left in it.
void SetRubDFilter() {
    SetRubRecFilter();
    g_filter.document = 0;
}

// The after-build step: the rows are found by their register, by date and number, and by all three.
void RubDAfterBuild(TableDescr* rows) {
    // Index 2 is the one Seek selects through kRowIndex. The check before each definition keeps an
    // index that is already there from being defined twice.
    const struct {
        uint32_t index;
        const char* fields;
    } indexes[] = {{2, "RubD_Rcd"}, {3, "RubD_Date,RubD_Nmr"}, {4, "RubD_OuRcd,RubD_Date,RubD_Nmr"}};
    for (const auto& index : indexes)
        if (rt::XHasIndex(rows, index.index) == 0) rt::XDefineIndex(rows, index.index, index.fields);
}

bool Build() {
    // The query lives in g_rows because the grid holds a pointer to its data set for as long as
    // the page is open; a new build replaces the old query.
    g_rows.emplace(sql::kRegisterDays,
                   std::initializer_list<MeroFD*>{FilterField("sFinPrmOuRcd"), FilterField("sFinPrmYear"),
                                                  FilterField("sFinPrmDateBeg"), FilterField("sFinPrmDateEnd")},
                   std::span<MeroFD>(g_rowFields));
    // A failed run leaves the grid with a null data set, which Rows and HasRow report as no rows.
    Grid().dataSet = g_rows->Run() ? g_rows->DataSet() : nullptr;
    if (Grid().dataSet == nullptr) return false;
    RubDAfterBuild(Grid().dataSet);
    return true;
}

bool Reload() {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    if (!Build()) return false;
    s_DSRX_Refresh_(&Grid(), 0);
    return true;
}

// Stands on the register's row by index 2, the data set's index kept.
void Seek(int32_t day) {
    TableDescr* rows = Rows();
    if (rows == nullptr || day == 0) return;
    const uint32_t index = rt::XCurIndex(rows);
    rt::XSelectIndex(rows, kRowIndex);
    // The sought number goes into g_row because the index field is bound to it, so a seek
    // overwrites that member.
    g_row.rcd = day;
    rt::XGetKey(rows, __FILE_NAME__, __LINE__);
    rt::XSelectIndex(rows, index);
}

// A row-bound command needs the grid's current row, found in RubD2.
bool CurrentRegister() {
    if (!HasRow() || rt::XLoadCurrent(Rows()) == 0) return false;
    // Leaves the RubD2 table on index 2 and its key in g_rubD, which the command that follows
    // works on.
    rt::XSelectIndex(&ob::g_rubDTable, 2);
    ob::g_rubD.rcd = g_row.rcd;
    return rt::XFastGetKey(&ob::g_rubDTable, __FILE_NAME__, __LINE__) != 0;
}

// When the rebuild fails the data set is null, and Seek then returns at once.
void RefreshOn(int32_t day) {
    Reload();
    Seek(day);
    rt::XRefreshCtl(nullptr, kGrid);
}

int OpenPage() {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    f_GetValSm_(nullptr, &g_rowFields[5], nullptr);
    f_GetValSm_(nullptr, &g_rowFields[6], nullptr);
    SetRubDFilter();
    // The statement runs before the list starts, since the list is started on a grid record that
    // must already have its data set. Either failure returns 1.
    if (!Build() || s_DSRX_InitEx_(&Grid(), rt::g_meroModule) == 0) return 1;
    if (!Reload()) return 1;
    // Returns to the row saved by ClosePage; a saved 0 skips the search.
    Seek(g_taskState.registerRecord);
    rt::XRefreshCtl(nullptr, kGrid);
    rt::XSelectIndex(&ob::g_rubDTable, 2);
    g_taskState.pageCommand = kShowRegisters;
    return 0;
}

void ClosePage() {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    // The row is read while the list and its data set still exist. Without a row the number saved
    // earlier stays.
    if (HasRow() && rt::XLoadCurrent(Rows()) != 0) g_taskState.registerRecord = g_row.rcd;
    g_taskState.pageCommand = kShowRegisters;
    if (Rows() != nullptr) s_DSRX_Term_(&Grid());
    // The pointer is cleared before the query that owns the data set is destroyed.
    Grid().dataSet = nullptr;
    g_rows.reset();
}

int PeriodChanged() {
    // The working year follows the period only when both ends share a year: March to June 2024
    // sets 2024, while November 2024 to January 2025 leaves the year as it was.
    if (XYear(g_taskState.periodFirst) == XYear(g_taskState.periodLast))
        g_taskState.year = XYear(g_taskState.periodFirst);
    SetRubDFilter();
    Reload();
    return 0;
}

void MenuStates() {
    if (Rows() == nullptr) return;
    // Editing and deleting need the focus in the grid as well as a row, whereas adding depends on
    // the access right alone.
    const bool current = rt::XFocusCtl() == kGrid && HasRow();
    const ob::MenuItemState states[] = {
        {4009, kAdd, g_access.canInsert != 0},
        {4009, kEdit, current && g_access.canEdit != 0},
        {4009, kDelete, current && g_access.canDelete != 0},
        {1931, 358, false},
        {4012, 358, false},
    };
    ob::ApplyMenuItemStates(states);
}

// The register commands on the current row; the grid is read anew and stands on the row after.
int RegisterCommand(int event) {
    switch (event) {
        case kAdd:
        case kEventInsertRequest:
            // Returning 1 marks the command as handled, so adding without an accounting object or
            // a year ends here and changes nothing.
            if (g_taskState.orgUnit == 0 || g_taskState.year == 0) return 1;
            if (RegisterDayCommand(event)) RefreshOn(ob::g_rubD.rcd);
            return 1;
        case kDelete:
        case kEventDeleteRequest:
        case kEdit:
        case kRenumber: {
            if (!CurrentRegister()) return 1;
            // Copied before the command runs, because g_rubD is shared and may hold another record
            // afterwards.
            const int32_t day = ob::g_rubD.rcd;
            RegisterDayCommand(event);
            RefreshOn(day);
            return 1;
        }
        case kOpenRegister:
        // The grid's own control number, arriving as an event, opens the register just as the
        // command does.
        case static_cast<int>(kGrid): {
            if (!CurrentRegister()) return 1;
            const int32_t day = ob::g_rubD.rcd;
            RunRegisterCommitments();
            RefreshOn(day);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace

int RubDPageProc(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    // An event the grid takes goes no further, so the cases below see only what it declined.
    if (OfferToPageGrid(event, argument, Grid())) return 1;
    switch (event) {
        case kEventOpened:
            return OpenPage();
        case kEventClosing:
            ClosePage();
            return 0;
        case kEventComboChanged:
            s_Cmb_ReadItem_(0);
            return 0;
        case kEventFieldChanged:
        case kReload:
            return PeriodChanged();
        case kEventMenuStates:
            MenuStates();
            return 0;
        default:
            return RegisterCommand(event);
    }
}

}  // namespace velta::ardelin

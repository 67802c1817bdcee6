/*
 * Runs the page that lists the period's legal commitments and turns its events into editing,
 * copying, grouping, posting and printing. An event first passes through OfferToPageGrid, which
 * runs the common handlers and the grid itself; only what the grid does not take reaches the
 * switch in RubRecPageProc. The actions work on the current row or on the marks of set 1704, and
 * then read the row or the whole list anew. g_taskState carries the commitment from ClosePage to
 * the next OpenPage.
 */
#include "commitments_page.h"

#include <cstring>
#include <vector>

#include "access_flags.h"
#include "commitment_editing.h"
#include "common_handlers.h"
#include "grouping.h"
#include "kekv_combo.h"
#include "menu_items.h"
#include "obligation_functions/exports.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "post_documents.h"
#include "register_fields.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/fields.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr uint32_t kGrid = 0x9000002;
constexpr uint32_t kRegistersGrid = 0x9000001;
constexpr uint32_t kPageMarks = 1704;
constexpr uint32_t kObligationMarks = 1705;
constexpr uint8_t kMarkByte = 64;
constexpr int kReload = 5501;
constexpr int kEdit = 318;
constexpr int kCopy = 319;
constexpr int kPost = 281;
constexpr int kUnpost = 275;
constexpr int kDocumentLinks = 300;
constexpr int kPostingMode = 1101;
constexpr int kGroup = 1106;
constexpr int kRefreshRegisters = 1950;
constexpr int kPrintParameters = 1947;
constexpr int kPrintEvents[] = {1949, 1951, 1962};
constexpr int kRegisterReport = 1330;
constexpr int kDayReport = 1364;
constexpr uint8_t kSelectionOnly = 4;  // report cargo byte 67: no selection asked

// One grid object serves both the page and the modal selection; SetCommitmentSelection switches
// its record between the two uses.
CommitmentGrid g_grid(PageGrid(kCommitmentsPage), CommitmentGrid::Rows::kPeriod);

// The analytics filter combo: its dictionary's mode words and the filter it keeps (sFinPrmARcd1).
constexpr uint32_t kFilterCodeControl = 0x6000003;
constexpr uint32_t kFilterNameControl = 0x6000004;
uint32_t g_filterMode[2];

// Returns 1 when the list cannot start and 0 otherwise. The filter fields must be filled before
// the grid opens, because its statement reads them.
int OpenPage() {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    // Marks left from an earlier opening are dropped, both the page's own and those of set 1705.
    s_ClearMarks_(kPageMarks);
    s_ClearMarks_(kObligationMarks);
    ob::AttachKekvCombo(kFilterCodeControl, kFilterNameControl, 0, g_filterMode, &g_register.filterFirst);
    rt::XSelectIndex(&ob::g_rubRecTable, 1);
    rt::XSelectIndex(&ob::g_rubDTable, 2);
    OpenPageFilter();
    f_EntryBuildXMLSrdStt_("XRubRecStt.xml", "RubRec", "RubRec_CdDoc", "RubRec_Rcd", 0);
    // The grouping and the editors' checks read the page's marks by commitment.
    g_grid.MarkByKey();
    if (!g_grid.Open()) return 1;
    rt::XSelectIndex(&ob::g_rubRecTable, 2);
    // The result is not needed: when the remembered commitment is no longer in the list, the page
    // opens all the same.
    g_grid.Seek(g_taskState.commitmentRecord);
    rt::XRefreshCtl(nullptr, kGrid);
    g_taskState.pageCommand = kShowCommitments;
    return 0;
}

void ClosePage() {
    g_taskState.pageCommand = kShowCommitments;
    // Read before Close, while the grid still has a current row; without a row 0 is remembered.
    g_taskState.commitmentRecord = g_grid.CurrentCommitment();
    g_grid.Close();
}

// A period within one year gives the working year.
int PeriodChanged() {
    // January to March 2024 sets the year to 2024; November 2023 to February 2024 leaves it as it
    // was. The filter is filled after this, so that the reload already reads the new year and
    // period.
    if (XYear(g_taskState.periodFirst) == XYear(g_taskState.periodLast))
        g_taskState.year = XYear(g_taskState.periodFirst);
    SetRubRecFilter();
    return g_grid.Reload() ? 0 : 1;
}

void Edit() {
    // A negative result ends the command with neither posting nor a refresh.
    const int result = EditCurrentCommitment(g_grid);
    if (result < 0) return;
    PostAfterEditor(result, g_grid, kPageMarks);
    // Comes after the posting, so that the row is read with the posting mark it has by then.
    RefreshRubRecRow();
}

// The page's copy goes into a new register day of the next number.
void Copy() {
    const int result = CopyCurrentCommitment(g_grid, 1);
    if (result < 0) return;
    PostAfterEditor(result, g_grid, kPageMarks);
    // The copy is a new row, which RefreshRubRecRow could not bring in, as it reads only the
    // current commitment. The whole list is therefore read again.
    g_grid.Reload();
    rt::XRefreshCtl(nullptr, kGrid);
}

// The head is the current row; its row is read anew once the group is written.
void Group() {
    // Without a written group the row has not changed and is not read again.
    if (!GroupRubRec(g_grid.CurrentCommitment())) return;
    RefreshRubRecRow();
}

// The row's register day in RubD2; its date and number go to the prints.
bool FindRowRegister() {
    if (g_grid.CurrentCommitment() == 0) return false;
    // Index 2 finds the day by its id. It is selected again here because other commands move the
    // table to another index, as FindRegister does with index 3.
    rt::XSelectIndex(&ob::g_rubDTable, 2);
    ob::g_rubD.rcd = CurrentRow().day;
    return rt::XFastGetKey(&ob::g_rubDTable, __FILE_NAME__, __LINE__) != 0;
}

// Fills the report's cargo from the row's register day. Without a cargo or a row nothing is
// written, and report numbers other than the two tested leave the cargo as it is.
void PrintParameters(intptr_t report) {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    uint8_t* cargo = s_GetRepCargo_();
    if (cargo == nullptr || !FindRowRegister()) return;
    if (report == kRegisterReport && cargo[67] != kSelectionOnly) {
        // The row's register date is passed twice, as both ends of the range, so the selection
        // starts from that one day.
        AskRegisterSelection(cargo, CurrentRow().registerDate, CurrentRow().registerDate, ob::g_rubD.nmr);
    } else if (report == kDayReport) {
        PutDayReportCargo(cargo, ob::g_rubD.date);
    }
}

void MenuStates() {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    if (g_grid.DataSet() == nullptr) return;
    // The row's commands need both the focus in this grid and a current row; otherwise they all
    // get false.
    const bool current = rt::XFocusCtl() == kGrid && g_grid.HasRow();
    const uint8_t mark = current ? CurrentRow().mark : 0;
    // Posting and unposting depend on the row's mark: 0 allows only posting, 2 only unposting, and
    // 1, posted in part, allows both. The two entries for 358 are false whatever the row.
    const ob::MenuItemState states[] = {
        {4012, kCopy, current && g_access.canInsert != 0},
        {4014, kGroup, current && g_access.canEdit != 0},
        {4013, 338, current && g_access.canInsert != 0},
        {4013, kEdit, current && g_access.canEdit != 0},
        {4013, 322, current && g_access.canDelete != 0},
        {4013, kPost, current && mark != ob::kPostedInFull},
        {4013, kUnpost, current && mark != ob::kUnposted},
        {1931, 358, false},
        {4012, 358, false},
    };
    ob::ApplyMenuItemStates(states);
    s_Mnu_ItemFlag_(4013, kPostingMode, kavune::kMenuChecked, g_register.postingMode != 0 ? 1 : 0);
}

}  // namespace

CommitmentGrid& CommitmentsPageGrid() { return g_grid; }

// In selection mode both the mark set and the mark byte are 0; leaving it brings back 1704 and 64.
// It must be called again with false once the selection ends, since the page uses the same record.
void SetCommitmentSelection(bool selecting) {
    GridRecord& record = g_grid.Record();
    record.markSet = selecting ? 0 : kPageMarks;
    record.markByte = selecting ? 0 : kMarkByte;
}

void RefreshRubRecRow() {
    g_grid.RefreshRow();
    rt::XRefreshCtl(nullptr, kGrid);
}

void SetRegisterPrintFields(bool withPaymentOrder) {
    static rt::Proxy<kavune::s_FRCargo_SetFields_> s_FRCargo_SetFields_;
    // The fields are handed over as descriptors, so the values behind them are brought up to date
    // first.
    g_filter.orgUnit = g_taskState.orgUnit;
    g_filter.year = static_cast<int16_t>(g_taskState.year);
    std::vector<MeroFD*> fields = {FilterField("sFinPrmOuRcd"), FilterField("sFinPrmYear")};
    // The obligations' fields are found by name: their page's dictionaries define them.
    for (const char* name : {"sFinPrmARcd1", "sFinRstDat", "RubD_Nmr", "RubRec_Rcd", "sFinRstFinDt", "sFinRstFinNmr",
                             "RubFin_Rcd", "sFinPrmDateBeg", "sFinPrmDateEnd", "SQL_JrnRcd"}) {
        MeroFD* field = FilterField(name);
        if (field == nullptr) field = static_cast<MeroFD*>(XFindFD(name));
        if (field != nullptr) fields.push_back(field);
    }
    if (withPaymentOrder) fields.push_back(ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_Rcd"));
    // The list is passed without a count; the null entry ends it.
    fields.push_back(nullptr);
    s_FRCargo_SetFields_(fields.data());
}

int RubRecPageProc(int event, intptr_t argument) {
    // This also loads the access rights on kEventMenuStates, which MenuStates then reads from
    // g_access, so it has to come before the switch.
    if (OfferToPageGrid(event, argument, g_grid.Record())) return 1;
    switch (event) {
        case kEventOpened:
            return OpenPage();
        case kEventClosing:
            ClosePage();
            return 0;
        case kEventFieldChanged:
        // The argument is not looked at: a changed field of whatever kind reloads the list just as
        // the reload command does.
        case kReload:
            return PeriodChanged();
        case kEventRowStyle:
            DrawCommitmentRow(kGrid);
            return 0;
        case kEdit:
        // The grid's control number also arrives as an event and opens the editor like the edit
        // command.
        case static_cast<int>(kGrid):
            Edit();
            return 1;
        case kCopy:
            Copy();
            return 1;
        case kPost:
        case kUnpost:
            // The marks are passed together with the way they are keyed, which MarkByKey has set
            // to the commitment's number.
            ob::ChangeRubRecState(event == kPost ? 1 : 0, 1, g_grid.DataSet(), kPageMarks, g_grid.Marks());
            return 1;
        case kGroup:
            Group();
            return 1;
        case kDocumentLinks:
            ShowDocumentLinks(g_grid);
            return 1;
        case kPostingMode:
            // Only the flag changes here; the menu's check mark follows at the next
            // kEventMenuStates.
            g_register.postingMode = g_register.postingMode != 0 ? 0 : 1;
            return 1;
        case kRefreshRegisters:
            rt::XRefreshCtl(nullptr, kRegistersGrid);
            return 1;
        case kPrintParameters:
            PrintParameters(argument);
            SetRegisterPrintFields(false);
            return 0;
        case kEventMenuStates:
            MenuStates();
            return 0;
        default:
            for (int print : kPrintEvents)
                if (event == print) SetRegisterPrintFields(false);
            return 0;
    }
}

}  // namespace velta::ardelin

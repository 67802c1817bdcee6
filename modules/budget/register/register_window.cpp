/*
 * Runs the budget register window: it fills the structure list, executes the statement behind the
 * grid and answers the window's events. Select loads the user's saved state, shows the form and
 * hands the state back; OnEvent offers each event to the grid library first and passes the rest to
 * HandleCommand. The statements take their parameters from g_register and load rows into g_bdj and
 * g_bdjStr, so the selection must be in g_register before the grid runs, and a row must be loaded
 * before its fields are read.
 */
#include "register_window.h"

#include <cstring>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "form_runs.h"
#include "obligation_tables.h"
#include "reference_access.h"
#include "register_variables.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/menus.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::budget {

// These constants describe the same stored record from elsewhere. A change of layout on one side
// alone stops the build here instead of shifting the bytes that are read.
static_assert(offsetof(RegisterTaskState, planFact) == kUsedAnalyticsByte);
static_assert(sizeof(RegisterTaskState) == kRegisterSettingsSize && kRegisterTask == kRegisterSettingsTask);

namespace {

namespace kavune = decl::kavune;
namespace quentar = decl::quentar;

constexpr obligations::Statement kTemplates = sql::Named("BdjCmb");
constexpr obligations::Statement kAllBudgets = sql::Under("qwSelvanC", "qwSelvanC");
constexpr obligations::Statement kInRange = sql::Named("qwSelvanCRange");
constexpr obligations::Statement kJournalInRange = sql::Named("qwSelvanCRangeJrn");
// The index number used on both data sets: on the templates it is keyed by structure, on the
// grid's rows by budget.
constexpr uint32_t kByRecord = 2;
constexpr int kScreenForm = 1477;
constexpr int32_t kCentreAccessObject = 6;
constexpr int kSelectorFocus = 32;
// The grid block's constants, the window library's own.
constexpr uint8_t kGridMarkByte = 3;

MeroFD* BudgetField(const char* name) { return obligations::FieldOf(g_bdjTable, name); }
MeroFD* StructureField(const char* name) { return obligations::FieldOf(g_bdjStrTable, name); }

// Any key other than the two range keys selects the statement for all budgets.
const obligations::Statement& GridStatement(int32_t key) {
    if (key == CSelvanCWindow::kStructureInRange) return kInRange;
    if (key == CSelvanCWindow::kJournalInRange) return kJournalInRange;
    return kAllBudgets;
}

// The data set the library built gets its index by budget.
int AfterBuild(kavune::DsrxList* list) {
    // SeekBudget depends on this index. The test keeps it from being defined twice, as this runs
    // both from RunGrid and as the library's callback after a build.
    if (list->dataSet != nullptr && rt::XHasIndex(list->dataSet, kByRecord) == 0)
        rt::XDefineIndex(list->dataSet, kByRecord, "Bdj_Rcd");
    return 1;
}

}  // namespace

CSelvanCWindow::CSelvanCWindow(const char* form) : MeroBFrame(form, &rt::g_meroModule) {}

CSelvanCWindow::~CSelvanCWindow() {
    templates_.Close();
    rows_.Close();
}

void CSelvanCWindow::BindFields() {
    IMeroWindow_SetCtlData(this, kJournalCode, journalCode_.GetFD());
    IMeroWindow_SetCtlData(this, kJournalName, journalName_.GetFD());
    IMeroWindow_SetCtlData(this, kStructureCode, structureCode_.GetFD());
    IMeroWindow_SetCtlData(this, kStructureName, structureName_.GetFD());
}

bool CSelvanCWindow::FillTmplCombo() {
    templates_.Close();
    // The first column is bound to g_register.structure, so moving through the templates changes
    // the selected structure.
    for (MeroFD* field : {RegisterVariable("sBdjStr_Rcd"), StructureField("BdjStr_Grp"), StructureField("BdjStr_Cd"),
                          StructureField("BdjStr_Nm")})
        templates_.Fields().Add(field);
    if (templates_.Prepare(kTemplates.name, kTemplates.text, 1) == 0) return true;
    if (templates_.Execute() == 0) return false;
    TableDescr* rows = templates_.DataSet();
    // The index must exist before SeekTemplate searches by it.
    if (rt::XHasIndex(rows, kByRecord) == 0) rt::XDefineIndex(rows, kByRecord, "sBdjStr_Rcd");
    SeekTemplate(state_.structure);
    return true;
}

void CSelvanCWindow::SeekTemplate(int32_t structure) {
    TableDescr* rows = templates_.DataSet();
    if (rows == nullptr) return;
    // The key is passed through the variable the indexed column is bound to. When the structure is
    // not in the list, the first template becomes current and its id replaces the one sought.
    g_register.structure = structure;
    rt::XSetIndex(rows, kByRecord, VELTA_SOURCE_FILE, __LINE__);
    if (rt::XGetKey(rows, VELTA_SOURCE_FILE, __LINE__) == 0) {
        rt::XTop(rows);
        rt::XNext(rows);
    }
}

bool CSelvanCWindow::Select() { return RunInTaskContext(0); }

// Runs the form under the register's task code and restores the caller's code at the end on every
// path. The state is read before the form and handed back after it; when it cannot be read, the
// form is not shown and the result is false.
bool CSelvanCWindow::RunInTaskContext(int mode) {
    static rt::Proxy<quentar::s_InitModule_> s_InitModule_;
    static rt::Proxy<quentar::s_TermModule_> s_TermModule_;
    SystemInfo* info = maltorn::s_GetDornInfo_();
    const uint16_t task = info != nullptr ? info->taskCode : 0;
    if (info != nullptr) info->taskCode = kRegisterTask;
    bool chosen = false;
    if (s_InitModule_(&state_, sizeof state_, 0, 0) != 0) {
        if (FillTmplCombo()) {
            chosen = XRunFormByMode(this, mode) == kEventOk;
            // The combo changes only g_register.structure, so the choice is copied back before
            // s_TermModule_ receives the state, whether or not the form ended with OK.
            state_.structure = g_register.structure;
        }
        // Paired with a successful s_InitModule_, so it also runs when the template list failed.
        s_TermModule_(&state_, sizeof state_, 0);
    }
    templates_.Close();
    if (info != nullptr) info->taskCode = task;
    return chosen;
}

void CSelvanCWindow::PositionGrid(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    s_DSRX_Proc_(&grid_, event, argument);
}

void CSelvanCWindow::AttachJournalCombo() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::porvek6::s_JR_ProcAdvCmb_> s_JR_ProcAdvCmb_;
    // The combo gets the address of state_.journal, so a choice shows there first, while
    // g_register.journal keeps the former value until TakeSelection.
    const decl::porvek6::JournalComboBlock block{kJournalProcess, &journalKind_,
                                                 reinterpret_cast<int16_t*>(&state_.journal), 1};
    f_cmbAddUsrCombo_(kJournalCode, kJournalName, kavune::AsComboProc(s_JR_ProcAdvCmb_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

void CSelvanCWindow::AttachStructureCombo() {
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    const kavune::ComboDataSetList list{0, templates_.DataSet(), StructureField("BdjStr_Cd"),
                                        StructureField("BdjStr_Nm"), nullptr};
    // The combo reads the list's rows: the chosen structure stays current.
    const int32_t structure = g_register.structure;
    s_Cmb_AddItem_(0, kStructureCode, kavune::kComboDataSetKind, reinterpret_cast<const char*>(&list), nullptr, 0);
    SeekTemplate(structure);
}

void CSelvanCWindow::ShowStructure() {
    structureCode_.SetStr(g_bdjStr.cd);
    structureName_.SetStr(g_bdjStr.nm);
    rt::XRedrawCtl(this, kStructureCode);
    rt::XRedrawCtl(this, kStructureName);
}

// Resets the grid block, runs the statement for the key and only then starts the library's grid,
// which needs a data set to work on. False means the statement or the library's start failed.
bool CSelvanCWindow::InitGrid(int32_t key) {
    static rt::Proxy<kavune::s_DSRX_Init_> s_DSRX_Init_;
    static rt::Proxy<kavune::s_SDRX_SetMarkAbsField_> s_SDRX_SetMarkAbsField_;
    grid_ = {};
    grid_.frame = this;
    grid_.grid = kGrid;
    grid_.task = rt::XSystemInfo().taskCode;
    // The key must be stored before Refresh, which passes it on to RunGrid.
    grid_.twenty = key;
    // Both pointers lead into state_, so whatever the library keeps in these cells travels with
    // the saved state.
    grid_.firstState = reinterpret_cast<int32_t*>(state_.gridFirst);
    grid_.secondState = reinterpret_cast<int32_t*>(state_.gridSecond);
    grid_.markSet = kBudgetMarkSet;
    grid_.markByte = kGridMarkByte;
    Refresh(true);
    if (grid_.dataSet == nullptr || s_DSRX_Init_(&grid_, rt::g_meroModule) == 0) return false;
    s_SDRX_SetMarkAbsField_(&grid_, "Bdj_Rcd");
    return true;
}

const char* CSelvanCWindow::GridText(int32_t key) { return GridStatement(key).text; }

// Executes the statement for the key and binds its rows to the grid. The parameters are the live
// g_register fields, so the journal, structure, dates, user and centre access must be set
// beforehand. The columns land in g_bdj, g_bdjStr and the two calculated texts that ShowRow fills.
bool CSelvanCWindow::RunGrid(int32_t key) {
    rows_.Close();
    grid_.twenty = key;
    for (const char* variable : {"sBdj_Jrn", "sBdjStr_Rcd", "sBdj_Dat", "sBdj_DatE", "sBdj_Otv", "sBdj_Usr"})
        rows_.Params().Add(RegisterVariable(variable));
    for (const char* column : {"Bdj_Rcd", "BdjStr_Rcd", "Bdj_Jrn", "Bdj_DatStart", "Bdj_DatEnd", "Bdj_Nmr", "Bdj_Add",
                               "Bdj_Tmpl", "Bdj_CO", "Bdj_Cntr", "Bdj_Stat", "Bdj_FltCRC", "Bdj_IsCheck"})
        rows_.Fields().Add(BudgetField(column));
    for (MeroFD* field : {StructureField("BdjStr_Cd"), StructureField("BdjStr_Nm"), RegisterVariable("sBdj_R"),
                          RegisterVariable("sBdj_P")})
        rows_.Fields().Add(field);
    const obligations::Statement& statement = GridStatement(key);
    const bool ran = rows_.Prepare(statement.name, statement.text, 1) != 0 && rows_.Execute() != 0;
    // A failed run leaves null here, not a pointer to the closed set; the other methods test for
    // it.
    grid_.dataSet = ran ? rows_.DataSet() : nullptr;
    if (grid_.dataSet == nullptr) return false;
    // The set is built here and not by the library, so the index by budget is added by a direct
    // call.
    AfterBuild(&grid_);
    rt::XBindGrid(this, kGrid, grid_.dataSet);
    return true;
}

// A full refresh runs the statement again; otherwise that happens only when there is no data set
// yet. The user's place is kept by budget id, not by position.
void CSelvanCWindow::Refresh(bool full) {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    // The id is taken before RunGrid closes the old rows.
    const int32_t current = grid_.dataSet != nullptr && rt::XHasRecord(grid_.dataSet) != 0 ? g_bdj.rcd : 0;
    if ((full || grid_.dataSet == nullptr) && !RunGrid(grid_.twenty)) return;
    s_DSRX_Refresh_(&grid_, full ? 1 : 0);
    // If budget 57 has been moved to a journal that is not shown, the seek fails and the first row
    // becomes current.
    if (current == 0 || !SeekBudget(current)) {
        rt::XTop(grid_.dataSet);
        rt::XNext(grid_.dataSet);
    }
}

// Makes the budget the current row and loads it into g_bdj; false when there are no rows or it is
// not among them.
bool CSelvanCWindow::SeekBudget(int32_t budget) {
    TableDescr* rows = grid_.dataSet;
    if (rows == nullptr) return false;
    // The grid keeps its order: the index by budget serves the search alone.
    const uint32_t index = rt::XCurIndex(rows);
    rt::XSelectIndex(rows, kByRecord);
    // The key travels in the row buffer, so g_bdj.rcd is overwritten even when the search fails.
    g_bdj.rcd = budget;
    const bool found = rt::XGetKey(rows, VELTA_SOURCE_FILE, __LINE__) != 0;
    // Restored whether or not the budget was found, so the grid's order survives a miss.
    rt::XSelectIndex(rows, index);
    return found;
}

bool CSelvanCWindow::CurrentRow() {
    // The test also loads the row into g_bdj, which callers read straight afterwards. The order
    // matters: the data set must exist and have a record before it can be loaded, and an id of 0
    // counts as no budget.
    return grid_.dataSet != nullptr && rt::XHasRecord(grid_.dataSet) != 0 && rt::XLoadCurrent(grid_.dataSet) != 0 &&
           g_bdj.rcd != 0;
}

int16_t CSelvanCWindow::CheckJournal() const {
    // With one journal selected, say 40, the answer is 40 whatever the row; with 0xFFFE it is the
    // journal of the row in g_bdj, which must therefore be loaded.
    return static_cast<int16_t>(state_.journal == kAllJournals ? static_cast<uint16_t>(g_bdj.jrn) : state_.journal);
}

bool CSelvanCWindow::JournalAllows(int16_t journal, int mode, int action) const {
    static rt::Proxy<decl::porvek6::s_JR_GetAccess_> s_JR_GetAccess_;
    return s_JR_GetAccess_(kBudgetJournalKind, journal, mode, action) != 0;
}

void CSelvanCWindow::ClearMarks() {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    s_ClearMarks_(kBudgetMarkSet);
}

int32_t CSelvanCWindow::MarkedCount() {
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    return s_SizeMarker_(kBudgetMarkSet, 2);
}

// Prepares the window for the full register. The template list must already be filled, as
// RunInTaskContext does, because the structure combo is attached to its data set.
int CSelvanCWindow::Open(int event, intptr_t argument) {
    static rt::Proxy<quentar::s_SetScreenForm_> s_SetScreenForm_;
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    static rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
    static rt::Proxy<kavune::s_DSRX_SetAfterBuildBaseProc_> s_DSRX_SetAfterBuildBaseProc_;
    static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
    static rt::Proxy<quentar::s_ProcMark_> s_ProcMark_;
    s_SetScreenForm_(kScreenForm);
    OpenWindowTables();
    AttachJournalCombo();
    AttachStructureCombo();
    // Both values must be in place before InitGrid; the journal is a parameter of the statement it
    // runs.
    g_register.journal = state_.journal;
    g_register.group = state_.group;
    s_Cmb_ReadItem_(0);
    if (!InitGrid(gridKey_)) return 1;
    s_DSRX_SetBaseSynonym_(&grid_, "Bdj");
    // Sets that the library builds later get the index by budget as well.
    s_DSRX_SetAfterBuildBaseProc_(&grid_, AfterBuild);
    g_register.byCentre = static_cast<int32_t>(
        f_GetAccessObjectAdv_(kCentreAccessObject, kJournalProcess, nullptr, rt::XSystemInfo().user, 0, nullptr));
    // InitGrid ran the statement before byCentre was known, so it is run again with the access
    // applied.
    Refresh(true);
    // Comes after the last full refresh, because each one replaces grid_.dataSet.
    s_ProcMark_(kBudgetMarkSet, grid_.dataSet, event, argument, 0, 0, 0, 0);
    ShowStructure();
    return 0;
}

// Opens the window on a date range, without the commands that create, open, copy, delete or move.
// The dates are bound as the caller left them in g_register; only the journal and the centre
// access are set here.
int CSelvanCWindow::OpenRange(int event, intptr_t argument, int32_t key, bool structureSelector) {
    static rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
    static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
    static rt::Proxy<quentar::s_ProcMark_> s_ProcMark_;
    constexpr int kHiddenCommands[] = {kCreate, kPlainOpen, kCopy, kDelete, kMove};
    constexpr int kHiddenHeaderCommand = 316;
    // FillTmplCombo seeks the saved structure and so overwrites the caller's; the copy is put back
    // before the grid runs.
    const int32_t structure = g_register.structure;
    if (structureSelector) {
        FillTmplCombo();
        AttachStructureCombo();
    }
    g_register.structure = structure;
    OpenWindowTables();
    PositionGrid(event, argument);
    AttachJournalCombo();
    for (const int command : kHiddenCommands) rt::XMnuItemVisible(kCommandMenu, command, 0);
    rt::XMnuItemVisible(kHeaderMenu, kHiddenHeaderCommand, 0);
    g_register.journal = state_.journal;
    // Read before InitGrid, so a single run of the statement is enough here.
    g_register.byCentre = static_cast<int32_t>(
        f_GetAccessObjectAdv_(kCentreAccessObject, kJournalProcess, nullptr, rt::XSystemInfo().user, 0, nullptr));
    if (!InitGrid(key)) return 1;
    s_DSRX_SetBaseSynonym_(&grid_, "Bdj");
    s_ProcMark_(kBudgetMarkSet, grid_.dataSet, event, argument, 0, 0, 0, 0);
    ShowStructure();
    return 0;
}

// The deletes and the budget windows read BdjResult, and the plan/fact window's report the report
// tables, by statements alone; the module's bases do not open them, and only opening makes them exist.
void CSelvanCWindow::OpenWindowTables() {
    constexpr uint32_t kOpenMode = 2;
    TableDescr* const windowTables[] = {&g_bdjResultTable, &g_bdjRepExTable, &g_bdjRepSmTable};
    for (TableDescr* table : windowTables) {
        // Only tables opened by this call are remembered, so CloseWindowTables leaves alone those
        // that were open already. One that fails to open is not recorded either.
        if (rt::XIsOpen(table) == 0 && rt::XOpen(table, kOpenMode) != 0) openedTables_.push_back(table);
    }
}

void CSelvanCWindow::CloseWindowTables() {
    for (TableDescr* table : openedTables_) rt::XClose(table);
    openedTables_.clear();
}

void CSelvanCWindow::TakeSelection() {
    // The two halves of the selection change on opposite sides: a new structure shows first in
    // g_register, a new journal first in state_. Comparing both pairs finds either change, and the
    // marks, made on the former rows, are then dropped.
    if (state_.structure != g_register.structure || g_register.journal != state_.journal) ClearMarks();
    state_.structure = g_register.structure;
    // Must precede Refresh, which binds this variable as the journal parameter.
    g_register.journal = state_.journal;
    Refresh(true);
}

// The library sees each event first, and a non-zero answer from it ends the handling. The group is
// copied ahead of that call so that it is already current when the library acts on the refresh.
int CSelvanCWindow::OnEvent(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    if (event == kRefreshList) g_register.group = state_.group;
    if (s_DSRX_Proc_(&grid_, event, argument) != 0) return 1;
    return HandleCommand(event, argument);
}

int CSelvanCWindow::HandleCommand(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    static rt::Proxy<quentar::s_ProcMark_> s_ProcMark_;
    switch (event) {
        case kEventOpened:
            return Open(event, argument);
        case kEventClosing:
            CloseWindowTables();
            ClearMarks();
            s_ProcMark_(kBudgetMarkSet, grid_.dataSet, event, argument, 0, 0, 0, 0);
            // Ends the grid last, since s_ProcMark_ above is still given its data set.
            s_DSRX_Term_(&grid_);
            return 0;
        case kEventBind:
            BindFields();
            // The user is a parameter of the grid's statement, so it must be set before the first
            // run.
            g_register.user = static_cast<int32_t>(rt::XSystemInfo().user);
            g_register.firm = static_cast<int32_t>(rt::XSystemInfo().firm);
            return 0;
        case kEventRelease:
            ClearMarks();
            return 0;
        case kEventMenuStates:
            MenuStates();
            return 0;
        case kEventRowStyle:
            ShowRow();
            return 0;
        case kSelectorFocus:
            return argument == kJournalCode || argument == kStructureCode ? 1 : 0;
        case kEventFieldChanged:
            // A new journal or structure is handled as the selection command by a direct call,
            // without passing through the grid library again.
            if (argument == kJournalCode || argument == kStructureCode) HandleCommand(kTakeSelection, 0);
            return 0;
        case kRefreshList:
        case kTakeSelection:
            TakeSelection();
            return 0;
        case kCreate:
        case kEventInsertRequest:
            CreateBudget();
            return 0;
        default:
            // Events not named above go on to RunCommand, whose result is returned unchanged.
            return RunCommand(event);
    }
}

}  // namespace velta::budget

// The plan/fact window's events: the header, the menu states, the column totals, the editing of one
// plan or balance amount, the budget card and the receivers shown read-only, the row order and the
// bookmark.
#include <algorithm>
#include <deque>
#include <exception>
#include <iterator>
#include <string>

#include "Quilmar_statements.h"
#include "amount_scale.h"
#include "budget_tables.h"
#include "card_editor.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "plan_checks.h"
#include "plan_commit.h"
#include "plan_fact.h"
#include "receiver_order.h"
#include "sum_editor.h"
#include "total_line.h"
#include "velta/abi/grid_records.h"
#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/menus.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/widgets.h"
#include "velta/window_helpers.h"

namespace velta::budget {

namespace {

// Command codes handled by OnEvent. Several double as menu item numbers: RefreshMenus passes 318,
// 353, 1515 and 1516 to the menu calls, so changing a value here also changes which item is
// enabled or checked.
enum PlanFactEvent : int {
    kEventBookmark = 32,
    kEventBookmarkAlt = 1904,
    kEventShowGrid = 318,
    kEventTotals = 351,
    kEventEditAmount = 353,
    kEventEditHeader = 1201,
    kEventReceivers = 1401,
    kEventOrderByCode = 1515,
    kEventOrderByName = 1516,
    kEventMenus = 5501,
    kEventBindTotals = 5507,
};
constexpr obligations::Statement kPlanRows = sql::Named("QwBdjParam");
// OwnNote picks between these two row queries by column kind, and the balance one runs without the
// period's start date.
constexpr obligations::Statement kBalanceRows = sql::Under("QwBdjParam", "QwBdjPSld");
constexpr obligations::Statement kBudgetInfo = sql::Named("BdjInfo");
constexpr obligations::Statement kStructureTemplate = sql::Named("Prm");
constexpr int kSendOption = 4;
constexpr char kBlanks[] = " \t\r\n";
constexpr char kCaptionMark[] = "XX";
constexpr int kBudgetMenu = 71;
constexpr int kOrderMenu = 190;
// Pairs of menu and item, applied in full on each RefreshMenus call.
constexpr std::pair<int, int> kHiddenItems[] = {{71, 338},  {71, 322},   {71, 319},  {71, 286},  {71, 275}, {77, 316},
                                                {77, 1910}, {190, 1402}, {190, 389}, {190, 391}, {81, 369}};
// Item 318 of menu 71 is also kEventShowGrid: RefreshMenus disables it through this list first and
// enables it again only for an editable cell.
constexpr std::pair<int, int> kDisabledItems[] = {{71, 10}, {1934, 6}, {1934, 393}, {71, 318}};

// Cuts blanks at both ends only: " 12 " has its first other character at 1 and its last at 2, so 2
// - 1 + 1 = 2 characters are kept. Text made up of blanks alone must leave early, because substr
// throws when started at npos.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Without a main window the command is dropped silently, so callers need no check of their own.
void Send(int code) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommandEx(code, kSendOption);
}

}  // namespace

// Handled events return 0, except kEventBind, which passes on BindHeader's result so that a failed
// load reaches the caller. Codes not listed go to the base class.
int CFullBdjPlan::OnEvent(int event, intptr_t argument) {
    switch (event) {
        case kEventBookmark:
        case kEventBookmarkAlt:
        case kEventToggleMark:
            Bookmark();
            return 0;
        case kEventShowGrid:
            if (rt::g_meroWindow != nullptr) {
                // The focused control is read before the grid is shown, so that the same control
                // can be shown and focused again afterwards.
                const uint32_t focused = rt::g_meroWindow->FocusControl();
                rt::g_meroWindow->ShowControl(this, kGrid, 1, __FILE_NAME__, __LINE__);
                rt::g_meroWindow->ShowControl(this, focused, 1, __FILE_NAME__, __LINE__);
                rt::g_meroWindow->SetFocus(this, focused, __FILE_NAME__, __LINE__);
            }
            return 0;
        case kEventTotals:
            Send(kEventBindTotals);
            return 0;
        case kEventEditAmount:
            // With no window the id passed is 0, which CellEditable refuses unless columns_ holds
            // such a key.
            EditPlanAmount(rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0);
            return 0;
        case kEventEditHeader:
            EditHeader();
            return 0;
        case kEventReceivers:
            ShowReceivers();
            return 0;
        case kEventOrderByCode:
        case kEventOrderByName:
            Reorder(event == kEventOrderByName);
            return 0;
        case kEventMenus:
        case kEventMenuStates:
            RefreshMenus();
            return 0;
        case kEventBindTotals:
            BindColumnTotals();
            return 0;
        case kEventBind:
            return BindHeader();
        case kEventOpened:
            Open(mode_);
            return 0;
        case kEventClosing:
            Close();
            return 0;
        case kEventFocusEntered:
        case kEventCurrentRowChanged:
            // Whether a cell may be edited depends on both the focused column and the current row,
            // so a change of either asks for the menu states again.
            Send(kEventMenus);
            return 0;
        case kEventRowStyle:
            ShowRowStyle();
            return 0;
        case kEventComboChanged:
            ShowOutline();
            return 0;
        default:
            return MeroBFrame::OnEvent(event, argument);
    }
}

// Returns 0 when the header was read and 1 when any step of the reading threw. The summary label
// and both summary columns are bound before the try block, so they are in place even after a
// failed load.
int CFullBdjPlan::BindHeader() {
    headerFields_.Bind(this);
    summary_.SetStr("Итого:");
    rt::SetFrameColumnValue(this, kGrid, kSummaryColumn, summary_.GetFD());
    rt::SetFrameColumnValue(this, kGrid, kSecondSummaryColumn, summary1_.GetFD());
    try {
        columnPeriodType_ = header_.GetPerTypP();
        mainPeriodType_ = header_.LoadPeriodTypes();
        currency_ = header_.GetCurrency();
        headerFields_.Fill(header_, journal_, respCentre_);
        // A budget_ of 0 stands for a budget with no stored record; only then is the period
        // derived from the end date.
        if (budget_ == 0) SetPeriodByDate(periodEnd_.GetDateNum());
    } catch (...) {  // the fields keep what they held
        return 1;
    }
    return 0;
}

// The first call marks the current row and later calls jump back to it. The flag is not cleared
// here, so repeated calls do not move the mark.
void CFullBdjPlan::Bookmark() {
    TableDescr* base = grid_.Base();
    if (base == nullptr) return;
    if (!bookmarked_) {
        bookmark_ = rt::XBookmark(base);
        bookmarked_ = true;
    } else {
        rt::XGotoBookmark(base, bookmark_);
    }
}

void CFullBdjPlan::RefreshMenus() {
    if (settings_ != nullptr) {
        // A rowOrder of 0 checks the item for code and 1 the item for name; any other value leaves
        // both unchecked.
        rt::XMnuItemCheck(kOrderMenu, kEventOrderByCode, settings_->rowOrder == 0 ? 1 : 0);
        rt::XMnuItemCheck(kOrderMenu, kEventOrderByName, settings_->rowOrder == 1 ? 1 : 0);
    }
    for (const auto& [menu, item] : kHiddenItems) rt::XMnuItemVisible(menu, item, 0);
    // Must run before the enabling below: when the focus is not on a column the method returns
    // early, and item 318 then stays disabled.
    for (const auto& [menu, item] : kDisabledItems) rt::XMnuItemEnable(menu, item, 0);
    const uint32_t focused = rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0;
    // Ids below kFirstColumnId are not grid columns, so there is no cell to judge.
    if (focused < kFirstColumnId) return;
    const bool editable = CellEditable(focused);
    rt::XMnuItemEnable(kBudgetMenu, kEventShowGrid, editable ? 1 : 0);
    rt::XMnuItemVisible(kBudgetMenu, kEventEditAmount, 1);
    rt::XMnuItemEnable(kBudgetMenu, kEventEditAmount, editable ? 1 : 0);
}

void CFullBdjPlan::BindColumnTotals() {
    static rt::Proxy<decl::kavune::s_DSR_FindFldId_> s_DSR_FindFldId_;
    constexpr int kShowColumn = 1;
    // The total line carries the plan columns, the plan total and the balance.
    for (const auto& [id, column] : columns_) {
        // Fact and deviation columns get neither a total field nor a new caption here.
        if (column.kind == kFact || column.kind == kDeviation) continue;
        rt::SetFrameColumnValue(this, kGrid, id, column.total);
        rt::WidgetIfC_ShowColumn(Widget(this, kGrid), id, kShowColumn);
        // The grid's own record supplies the title once the grid exists; before that, or when the
        // id is not found in it, the column's caption is used.
        const auto* field = gridCreated_
                                ? static_cast<const decl::kavune::DsrFieldRecord*>(s_DSR_FindFldId_(&gridRecords_, id))
                                : nullptr;
        Widget(this, id).SetText(std::string(field != nullptr ? field->title : column.caption.c_str()) + kCaptionMark);
    }
}

// The order is stored first because RefreshMenus takes its check marks from it. The index has to
// be switched before the outline is shown, since the outline reads its rows through the grid's
// current index.
void CFullBdjPlan::Reorder(bool byName) {
    if (settings_ != nullptr) settings_->rowOrder = byName ? 1 : 0;
    grid_.Order(byName);
    ShowOutline();
    Send(kEventBindTotals);
}

// Tells whether the current row and the given column meet in an amount that can be typed in.
// RefreshMenus uses it for the menu states and EditPlanAmount repeats it before opening the
// editor.
bool CFullBdjPlan::CellEditable(uint32_t column) const {
    const auto found = columns_.find(column);
    if (found == columns_.end() || grid_.Base() == nullptr || rt::XHasRecord(grid_.Base()) == 0) return false;
    // Only rows of the deepest level take input, because sums on the levels above are made from
    // their children. With three levels, a row of level 2 is refused.
    if (grid_.Level() != builder_.LevelCount()) return false;
    const Column& shown = found->second;
    // A plan column whose start date is 0 is the row's plan total, not a period, so it is derived
    // and closed to editing.
    return (shown.kind == kPlan && shown.start.GetDateNum() != 0) || shown.kind == kBalance;
}

// Climbs from the current row by parent keys and puts each step in front, so the result runs from
// the top level down: a row of level 3 gives levels 1, 2, 3. The climb ends at parent 0 or at a
// key the base does not hold.
CFullBdjPlan::NodePath CFullBdjPlan::CurrentPath() {
    NodePath path;
    // GoTo overwrites the row fields at each step. The edited row must be back afterwards, because
    // ControlAllows reads the other periods' amounts from those same fields.
    const rt::ScopeRecBuf keep(grid_.Base());
    path.push_front({grid_.Level(), grid_.Item(), Trimmed(grid_.Code()), Trimmed(grid_.Name())});
    for (uint32_t parent = grid_.Parent(); parent != 0 && grid_.GoTo(parent); parent = grid_.Parent())
        path.push_front({grid_.Level(), grid_.Item(), Trimmed(grid_.Code()), Trimmed(grid_.Name())});
    return path;
}

// Finds or appends one item per step, each under the item of the step before, and returns the last
// one. It needs the path top first, as CurrentPath builds it. An empty path or a failed step gives
// 0, which EditPlanAmount takes as a refusal.
int64_t CFullBdjPlan::PathItem(const NodePath& path) {
    int64_t owner = 0;
    for (const NodeStep& step : path) {
        UnionItem element;
        element.rcd = step.item;
        element.code = step.code;
        element.name = step.name;
        owner = FindOrAppendItem(element, builder_.AnalyticCard(), step.level, owner);
        if (owner == 0) return 0;
    }
    return owner;
}

// Asks the controlling budget whether the new amount fits. The two lambdas give ControlCovers the
// path as records and the plan already standing in other columns; all amounts are passed divided
// by the scale. The edited row must be current.
bool CFullBdjPlan::ControlAllows(const Column& column, uint32_t columnId, const NodePath& path, int64_t oldAmount,
                                 int64_t newAmount) {
    ControlledBudgetLinker linker(controlBudget_, budget_);
    // Rebuilds the records from scratch on each call, top level first.
    const auto node = [&](std::deque<TFullBdjRec>& records) {
        records.clear();
        for (const NodeStep& step : path) {
            TFullBdjRec record;
            record.id = static_cast<uint32_t>(step.item);
            const std::vector<UnionItem>& items = builder_.Union().ItemsOf(step.level);
            const auto item = std::find_if(items.begin(), items.end(),
                                           [&](const UnionItem& candidate) { return candidate.rcd == step.item; });
            // An item missing from the level's list gets owner 0.
            record.owner = item != items.end() ? static_cast<uint32_t>(item->owner) : 0;
            // The ancestry starts with the item itself, followed by its groups in the reverse of
            // the order AncestorsOf returns.
            record.ancestry.push_back(record.id);
            const std::vector<int32_t> groups =
                builder_.Union().AncestorsOf(step.level, static_cast<int32_t>(record.owner));
            for (auto group = groups.rbegin(); group != groups.rend(); ++group)
                record.ancestry.push_back(static_cast<uint32_t>(*group));
            record.code = step.code;
            record.name = step.name;
            records.push_back(std::move(record));
        }
    };
    const int64_t scale = AmountScale();
    // Adds up the current row's other plan periods lying within the control period. The edited
    // column is left out because its old and new amounts are passed separately, and the plan total
    // because it would count the periods twice. With scale 100, periods holding 5000 and 2500 give
    // 75.
    const auto beside = [&](const TPeriod& control) {
        int64_t sum = 0;
        for (const auto& [id, other] : columns_)
            if (id != columnId && other.kind == kPlan && other.start.GetDateNum() != 0 &&
                PeriodWithin(TPeriod(other.start, other.end), control))
                sum += PlanGrid::Amount(other.value);
        return scale != 0 ? sum / scale : 0;
    };
    // A scale of 0 refuses the edit before the divisions below can be reached.
    if (scale == 0) return false;
    return ControlCovers(linker, budget_, node, TPeriod(column.start, column.end), beside, scale, oldAmount / scale,
                         newAmount / scale);
}

// Returns the note of the first row whose BdjK_Rcd is 0; rows with another value are passed over.
// A failed query or no such row gives an empty note, so the editor still opens.
std::string CFullBdjPlan::OwnNote(const Column& column, uint32_t line) {
    int32_t budget = budget_;
    auto lineKey = static_cast<int32_t>(line);
    uint16_t start = column.start.GetDateNum();
    int32_t adjustment = 0;
    int64_t sum = 0;
    char note[TextBytes(255)] = {};
    int64_t analytic = 0;
    MeroFD params[] = {DataField("Bdj_Rcd", &budget, kTypeInt32), DataField("BdjCh_Rcd", &lineKey, kTypeInt32),
                       DataField("BdjP_DateB", &start, kTypeDate)};
    MeroFD results[] = {DataField("BdjK_Rcd", &adjustment, kTypeInt32),
                        *obligations::FieldOf(g_bdjParamTable, "BdjP_Sm"), DataField("BdjP_Add", note, kTypeText, 255),
                        DataField("BdjP_Anl", &analytic, kTypeInt64)};
    // The field is a copy of the table's own descriptor, so its storage is pointed at a local to
    // keep the query from writing into the table's buffer.
    results[1].storage = &sum;
    const bool balance = column.kind == kBalance;
    obligations::NamedQuery rows(balance ? kBalanceRows : kPlanRows, {&params[0], &params[1]}, results);
    // The period's start date is bound for plan rows only.
    if (!balance) rows.Params().Add(&params[2]);
    if (!rows.Run()) return {};
    while (rows.Next())
        if (adjustment == 0) return note;
    return {};
}

// Checks that the edit is allowed, asks for the new amount, writes it in one transaction and only
// then changes the grid. Every early return leaves the grid as it was, and only the visa refusal
// shows a message of its own.
void CFullBdjPlan::EditPlanAmount(uint32_t columnId) {
    if (!CellEditable(columnId)) return;
    // Another station holds the budget, or it is approved or summary: its sums are not edited here.
    if (!locked_ || budget_ == 0) return;
    try {
        // The header getters can throw; an unreadable state counts as not editable.
        if (header_.GetStat() != 0 || header_.GetStrType() != 0) return;
    } catch (...) {
        return;
    }
    if (editForbidden_) {
        rt::XMessBoxStr(kPlanCheckTitle, kVisaForbids, 0, 0);
        return;
    }
    const Column& column = columns_.at(columnId);
    // The row's key is taken before the dialog runs, and ShowChange uses it to find the row again
    // after the write.
    const uint32_t line = grid_.Key();
    const int64_t scale = AmountScale();
    if (scale == 0) return;
    const int64_t oldAmount = PlanGrid::Amount(column.value);
    CSelvanCEdtSm editor(AccountingDecimals(), kSumEditorForm);
    // The editor works in scaled units: with scale 100 a stored 150000 opens as 1500, and an
    // entered 1600 is stored as 160000.
    editor.SetSum(oldAmount / scale);
    editor.SetNote(OwnNote(column, line));
    if (editor.Run() != kEventOk) return;
    const int64_t newAmount = editor.Sum() * scale;
    const NodePath path = CurrentPath();
    {
        // The control reads inside the transaction that writes: no other station's write comes between.
        rt::TableTransaction transaction(&g_bdjParamTable);
        if (!transaction.IsOpen()) return;
        // A budget without a controlling one skips this check.
        if (controlBudget_ != 0 && !ControlAllows(column, columnId, path, oldAmount, newAmount)) return;
        // An item is looked up or appended only for a nonzero amount. Clearing a cell therefore
        // adds nothing to the dictionary, and its edit carries item 0.
        const int64_t item = newAmount != 0 ? PathItem(path) : 0;
        if (newAmount != 0 && item == 0) return;
        const PlanEdit edit{column.start, column.end, static_cast<int32_t>(line), editor.Note(), newAmount, item};
        const bool written = column.kind == kBalance ? WriteBalanceCell(budget_, edit) : WritePlanCell(budget_, edit);
        // ShowChange is reached only when Commit returns 1, so the grid does not show an amount
        // that was not stored.
        if (!written || transaction.Commit() != 1) return;
    }
    ShowChange(line, columnId, oldAmount, newAmount);
}

// Brings the grid up to date without reading the budget again, by adding the same difference to
// each affected column of the row and passing it on to the ancestors.
void CFullBdjPlan::ShowChange(uint32_t line, uint32_t columnId, int64_t oldAmount, int64_t newAmount) {
    if (!grid_.GoTo(line)) return;
    const Column& edited = columns_.at(columnId);
    // The cell, and for a period's plan the row's plan total, that period's deviations and their total.
    std::vector<uint32_t> changed{columnId};
    if (edited.kind == kPlan)
        for (const auto& [id, column] : columns_) {
            // Columns with start date 0 are the totals. Editing one period's plan thus touches
            // four kinds of cell: that plan, the plan total, the period's deviation and the
            // deviation total. A balance edit touches its own cell only.
            const bool total = column.start.GetDateNum() == 0 && (column.kind == kPlan || column.kind == kDeviation);
            const bool deviation = column.kind == kDeviation && column.start.GetDateNum() == edited.start.GetDateNum();
            if ((total || deviation) && std::find(baseColumns_.begin(), baseColumns_.end(), id) != baseColumns_.end())
                changed.push_back(id);
        }
    const uint32_t parent = grid_.Parent();
    std::vector<int64_t> before;
    for (const uint32_t id : changed) {
        // The old value is kept before the change because each column has its own. Going from 100
        // to 130 turns a plan total of 400 into 430 and a deviation of -20 into 10.
        int64_t& value = PlanGrid::Amount(columns_.at(id).value);
        before.push_back(value);
        value += newAmount - oldAmount;
    }
    // The row is written before the change is carried upwards, since moving to another row would
    // load over the fields just changed.
    grid_.Update();
    for (size_t n = 0; n < changed.size(); ++n)
        PropagateChange(parent, changed[n], before[n], before[n] + newAmount - oldAmount);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshControl(this, kGrid);
    ShowOutline();
    Send(kEventBindTotals);
}

// Fills the card from the stored record when there is one, otherwise from what the window's header
// fields hold.
void CFullBdjPlan::EditHeader() {
    char number[TextBytes(CSelvanCEdt::kNumberChars)] = {};
    char addition[TextBytes(CSelvanCEdt::kAdditionChars)] = {};
    int32_t budget = budget_;
    int32_t structure = structure_;
    int32_t budgetTemplate = 0;
    int16_t centre = respCentre_;
    int32_t structureTemplate = 0;
    // Both branches read the structure's template through this descriptor; the copy placed in the
    // results below still points to the same local variable.
    MeroFD templateField = DataField("BdjStr_Tmpl", &structureTemplate, kTypeInt32);
    if (budget_ != 0) {
        MeroFD budgetField = DataField("Bdj_Rcd", &budget, kTypeInt32);
        MeroFD results[] = {DataField("Bdj_Nmr", number, kTypeText, CSelvanCEdt::kNumberChars),
                            DataField("Bdj_Add", addition, kTypeText, CSelvanCEdt::kAdditionChars),
                            DataField("Bdj_Tmpl", &budgetTemplate, kTypeInt32),
                            DataField("Bdj_CO", &centre, kTypeInt16), templateField};
        obligations::NamedQuery info(kBudgetInfo, {&budgetField}, results);
        // A stored budget that cannot be read opens no card.
        if (!info.Run() || !info.Next()) return;
    } else {
        rt::XStrCopy(number, headerFields_.Number().c_str(), sizeof number);
        rt::XStrCopy(addition, headerFields_.Addition().c_str(), sizeof addition);
        MeroFD structureField = DataField("BdjStr_Rcd", &structure, kTypeInt32);
        obligations::NamedQuery read(kStructureTemplate, {&structureField}, {&templateField});
        // For an unsaved budget a failed read only leaves the template at 0, and the card still
        // opens.
        if (read.Run()) read.Next();
    }
    CSelvanCEdt card(structure_, budget_, number, addition, kCardForm);
    card.SetPerTyp(mainPeriodType_);
    if (budget_ != 0) card.SetRcvPlaces(ReadRcvPlaces(budget_));
    card.SetRcvLevels(receivers_);
    card.SetStrTmpl(structureTemplate);
    if (budgetTemplate != 0) card.SetCvBdj(budgetTemplate);
    card.SetEdtFlag(centre);
    card.SetBdjRcd(structure_);
    // An unsaved budget has its controlling budget in the header only.
    card.SetCnBdj(budget_ != 0 ? controlBudget_ : header_.GetCntr());
    card.LockPeriod();
    // This window writes no header: the card only shows it.
    card.SetReadOnly();
    card.Run(1);
}

// The order map is local, so whatever the dialog leaves in it is dropped on return.
void CFullBdjPlan::ShowReceivers() {
    RcvOrderMap order;
    CSelvanCRcv dialog(receivers_, &order, 1, kReceiverOrderForm);
    RunAnlStr2Edit(dialog, 1);
}

}  // namespace velta::budget

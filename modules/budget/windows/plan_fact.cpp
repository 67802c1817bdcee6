// The plan/fact window's opening: its columns laid out over the budget's periods and account lines,
// its grid base of report rows with their plan, fact and deviation sums, and the group sums.
#include "plan_fact.h"

#include <algorithm>

#include "budget_periods.h"
#include "budget_tables.h"
#include "built_fields.h"
#include "column_tables.h"
#include "host_procedures.h"
#include "obligation_tables.h"
#include "opening_aids.h"
#include "period_layout.h"
#include "plan_checks.h"
#include "report_bulk.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

// The module counter the base's name ends in is never raised.
constexpr char kGridBaseName[] = "m_BdjPlBase0";
constexpr uint8_t kSumDecimals = 6;
constexpr char kValueName[] = "Bdj_Sm";
constexpr char kTotalName[] = "Bdj_SSm";
// Plan and balance columns belong to no account line and carry this number instead; the three
// total columns carry 0.
constexpr int32_t kPlanLine = -1;
constexpr uint32_t kGridWindowId = 0x6000001;
constexpr uint8_t kGridStyle = 0x8a;
constexpr uint8_t kColumnWidth = 20;

uint64_t PlanKey(int32_t line, uint16_t start) { return (uint64_t{static_cast<uint32_t>(line)} << 16U) | start; }

bool Empty(const TDateRec& date) { return date.GetDateNum() == 0; }

MeroFD* Field(TableDescr* table, const char* name) {
    return table != nullptr ? obligations::FieldOf(*table, name) : nullptr;
}

// The cast is unchecked, so T must match what the field stores: int64_t for sums, int32_t for
// lines, uint16_t for dates.
template <typename T>
T& Stored(MeroFD* field) {
    return *static_cast<T*>(field->storage);
}

}  // namespace

CFullBdjPlan::CFullBdjPlan(int32_t budget, int32_t structure, const char* form)
    : MeroBFrame(form, &rt::g_meroModule), budget_(budget), structure_(structure), header_(budget, structure) {}

// Close comes first because it takes down the outline, the grid base and the grid, which work on
// the column fields that DestroyColumns then frees.
CFullBdjPlan::~CFullBdjPlan() {
    if (opened_) Close();
    DestroyColumns();
}

uint8_t CFullBdjPlan::Show(uint8_t mode) {
    mode_ = mode;
    const CFormCallback callback(this);
    rt::XRunFormEx(this, &callback, &rt::g_meroModule);
    return 0;
}

void CFullBdjPlan::SetPeriodByDate(uint16_t date) { SetPeriodOfDate(mainPeriodType_, date, periodStart_, periodEnd_); }

// Both ends of a period count as inside it: with a period of 100 to 130, date 130 answers 100 and
// date 131 belongs to the next period or to none. The periods come from the plan columns, so
// BuildColumns must have run.
uint16_t CFullBdjPlan::PeriodStartOf(uint16_t date) const {
    for (const auto& [start, end] : periods_)
        if (start.GetDateNum() <= date && date <= end.GetDateNum()) return start.GetDateNum();
    return 0;
}

// The row slots still point into the freed fields after this, so no row may be filled until
// CreateGridBase has laid the slots out again.
void CFullBdjPlan::DestroyColumns() {
    for (auto& [id, column] : columns_) {
        DestroyField(column.value);
        DestroyField(column.total);
    }
    columns_.clear();
    periods_.clear();
}

// Works on the id in nextColumnId_ without advancing it; the caller does that after a true answer,
// so a refused column's id is used again. The counter rises even on failure, which leaves a gap in
// the field names but never a repeated one. A true answer does not mean the column is shown.
bool CFullBdjPlan::AddColumn(int32_t& counter, const std::string& title, int32_t columnKind, const TPeriod& period,
                             int32_t line, bool visible) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    const std::string n = std::to_string(++counter);
    const uint32_t id = nextColumnId_;
    Column& column = columns_[id];
    DestroyField(column.value);
    DestroyField(column.total);
    column = {period.start, period.end, nullptr, nullptr, columnKind, line, title};
    // The caption is passed from the map entry rather than from the title argument: entries of a
    // std::map do not move, so the text lives as long as the column does. The first column's
    // fields are named Bdj_Sm1 and Bdj_SSm1.
    column.value = BuildField(kTypeSum, 0, kSumDecimals, (kValueName + n).c_str(), 1, column.caption.c_str());
    column.total = BuildField(kTypeSum, 0, kSumDecimals, (kTotalName + n).c_str(), 1, column.caption.c_str());
    if (column.value == nullptr || column.total == nullptr) {
        DestroyField(column.value);
        DestroyField(column.total);
        columns_.erase(id);
        return false;
    }
    MeroFD currency = DataField("Bdj_Val", &currency_, kTypeByteNumber);
    f_GetValSm_(&currency, column.value, nullptr);
    f_GetValSm_(&currency, column.total, nullptr);
    // A column that is not visible still has its fields and counts as added, so it can be computed
    // and looked up without appearing in the grid.
    if (!gridCreated_ || !visible) return true;
    static rt::Proxy<decl::kavune::s_DSR_AddFld_> s_DSR_AddFld_;
    decl::kavune::DsrFieldRecord record{};
    record.field = column.value;
    rt::XStrCopy(record.caption, title.c_str(), decl::kavune::kDsrCaptionChars);
    rt::XStrCopy(record.title, title.c_str(), decl::kavune::kDsrCaptionChars);
    record.width = kColumnWidth;
    record.titleWidth = kColumnWidth;
    record.flags = decl::kavune::kDsrFieldShown;
    record.titleFlags = record.flags;
    record.column = id;
    record.counter = counter;
    if (s_DSR_AddFld_(&gridRecords_, &record) != 0) return true;
    // A column the grid refuses leaves its id to the next one.
    DestroyField(column.value);
    DestroyField(column.total);
    columns_.erase(id);
    return false;
}

// The flag makes repeated calls harmless, which matters because both BuildColumns and Close come
// here.
void CFullBdjPlan::DropGridRecords() {
    if (!gridCreated_) return;
    DsrDestroy(&gridRecords_);
    gridCreated_ = false;
}

// Lays out the balance, then per period a plan and, per account line, a fact and a deviation, then
// three totals. One period with two lines gives 1 + 5 + 3 = 9 columns. Unset period types, or a
// main type below the column type, answer false before anything is destroyed, so the former
// columns stay.
bool CFullBdjPlan::BuildColumns(bool showFact) {
    if (mainPeriodType_ == 0 || columnPeriodType_ == 0 || mainPeriodType_ < columnPeriodType_) return false;
    DestroyColumns();
    DropGridRecords();
    gridRecords_ = {};
    // The window library finds the grid by its control; the frame does not fit the 32-bit argument.
    gridCreated_ =
        DsrCreate(&gridRecords_, 1, 0, static_cast<int32_t>(kGrid), static_cast<int32_t>(kGridWindowId), kGridStyle, 0);
    ColumnTables& tables = ModuleColumnTables();
    // These tables are shared by the module, so the entries of the former layout are cleared
    // before new ids are entered.
    tables = {};
    // Must directly follow a successful AddColumn: it enters the id that call used, in the three
    // lookup directions, and only then moves on to the next.
    const auto registerColumn = [&](int32_t columnKind, uint16_t start, int32_t line, uint8_t hide) {
        tables.info[{nextColumnId_, line}] = {start, nextColumnId_, columnKind, line, hide};
        tables.ids[{start, columnKind, line}] = nextColumnId_;
        tables.sources[nextColumnId_] = line;
        ++nextColumnId_;
    };
    const PeriodWords& words = UserPeriodWords();
    const std::vector<FactSource> lines = FactSources(structure_);
    int32_t counter = 0;
    const TPeriod opening(TDateRec::FromNum(periodDate_), HorizonEnd(mainPeriodType_, periodDate_));
    // The balance is registered under start 0 although its column holds the opening period, so a
    // search by start, kind and line has to ask for 0.
    if (AddColumn(counter, words.balance, kBalance, opening, kPlanLine, true))
        registerColumn(kBalance, 0, kPlanLine, 0);
    const bool laid = ForEachPeriod(
        mainPeriodType_, columnPeriodType_, periodDate_, [&](const TPeriod& period, const std::string& title) {
            const uint16_t start = period.start.GetDateNum();
            if (AddColumn(counter, title + words.plan, kPlan, period, kPlanLine, true))
                registerColumn(kPlan, start, kPlanLine, 0);
            for (const FactSource& line : lines) {
                if (AddColumn(counter, title + " " + line.name, kFact, period, line.number, showFact))
                    registerColumn(kFact, start, line.number, 0);
                if (AddColumn(counter, title + words.deviation + line.name, kDeviation, period, line.number,
                              showFact && line.hideDeviation == 0))
                    registerColumn(kDeviation, start, line.number, line.hideDeviation);
            }
        });
    const int32_t totals[] = {kPlan, kFact, kDeviation};
    // Totals have an empty period, which is how later code tells them from period columns. They
    // take an id but are not entered in the module's tables. The plan total is visible in either
    // mode, the other two only with facts.
    for (size_t n = 0; n < std::size(totals); ++n)
        if (AddColumn(counter, words.totals[n], totals[n], TPeriod(), 0, n == 0 || showFact)) ++nextColumnId_;
    // The plan total also has kind kPlan, so the check for an empty start keeps it out of the
    // periods. A plan column that could not be added yields no period, and postings dated in it
    // are not counted.
    for (const auto& [id, column] : columns_)
        if (column.kind == kPlan && !Empty(column.start)) periods_.emplace_back(column.start, column.end);
    return laid;
}

// Needs the columns of BuildColumns. In mode 0 the fact and deviation columns, their totals
// included, stay out of the base. The ids and the fields are collected in the same order, since
// LayRowSlots and PropagateChange treat a position in baseColumns_ as the base's column number.
bool CFullBdjPlan::CreateGridBase() {
    CloseGridBase();
    std::vector<PlanGrid::ColumnFields> fields;
    baseColumns_.clear();
    for (const auto& [id, column] : columns_) {
        if (mode_ == 0 && (column.kind == kFact || column.kind == kDeviation)) continue;
        baseColumns_.push_back(id);
        fields.push_back({column.value, column.total});
    }
    LayRowSlots();
    return grid_.Create(kGridBaseName, std::move(fields));
}

void CFullBdjPlan::CloseGridBase() { grid_.Close(); }

// Groups the postings once by item, so that FillRow can add up a row's items without reading the
// table again. It depends on the slots of CreateGridBase and the periods of BuildColumns; without
// a postings table the sums stay empty.
void CFullBdjPlan::SumPostingsByItem() {
    itemFacts_.clear();
    TableDescr* postings = builder_.Postings();
    if (postings == nullptr) return;
    std::map<std::pair<uint16_t, int32_t>, size_t> factSlots;
    for (size_t n = 0; n < rowSlots_.size(); ++n)
        if (rowSlots_[n].kind == kFact && rowSlots_[n].start != 0)
            factSlots[{rowSlots_[n].start, rowSlots_[n].line}] = n;
    // Each posting counts in the plan period that holds its date; the statement's rows stay as read.
    const CompactPostingRecord& posting = builder_.CompactPosting();
    rt::XTop(postings);
    while (rt::XNext(postings) != 0) {
        // A date outside the periods gives start 0, which no entry has because totals were left
        // out above, so such a posting is dropped.
        const auto slot = factSlots.find({PeriodStartOf(posting.date), posting.line});
        if (slot == factSlots.end()) continue;
        std::vector<std::pair<size_t, int64_t>>& facts = itemFacts_[posting.item];
        // An item has one entry per fact column: postings of 100 and 40 in the same period and
        // line end as a single 140.
        const auto same =
            std::find_if(facts.begin(), facts.end(), [&](const auto& fact) { return fact.first == slot->second; });
        if (same != facts.end())
            same->second += posting.amount;
        else
            facts.emplace_back(slot->second, posting.amount);
    }
}

// Adds the rows together, undoing the split WriteCell makes: an own row of 80 with adjustments of
// 30 and -10 reads as 100 again. Balances are keyed by line alone. A table that is absent or lacks
// one of the fields is skipped and its cells count as 0.
void CFullBdjPlan::ReadPlans() {
    plans_.clear();
    balances_.clear();
    for (TableDescr* rows : {builder_.PlanLines(), builder_.PlanBalances()}) {
        MeroFD* line = Field(rows, "BdjCh_Rcd");
        MeroFD* start = Field(rows, "BdjP_DateB");
        MeroFD* sum = Field(rows, "BdjP_Sm");
        if (line == nullptr || start == nullptr || sum == nullptr) continue;
        // A cell is every stored row of its line and period: its own and the adjustments'.
        rt::XTop(rows);
        while (rt::XNext(rows) != 0) {
            if (rows == builder_.PlanLines())
                plans_[PlanKey(Stored<int32_t>(line), Stored<uint16_t>(start))] += Stored<int64_t>(sum);
            else
                balances_[Stored<int32_t>(line)] += Stored<int64_t>(sum);
        }
    }
}

// The pointer must have been passed as a CFullBdjPlan, since the cast back from void cannot adjust
// it. FillRow leaves group rows untouched, but they are kept as well, because SumUpKept needs
// them; filling comes first so that the kept row holds the new sums.
void PlanFactRowProc(void* window, std::span<const int64_t> rowItems) {
    auto* plan = static_cast<CFullBdjPlan*>(window);
    plan->FillRow(rowItems);
    plan->grid_.KeepRow();
}

// A slot's index equals its column's position in the base. For balance, plan, fact and deviation
// of one period and line, the deviation gets plan 1 and fact 2. Positions are collected in a first
// pass and linked in a second, so the links do not depend on the column order.
void CFullBdjPlan::LayRowSlots() {
    rowSlots_.clear();
    std::map<std::pair<uint16_t, int32_t>, size_t> facts;
    std::map<uint16_t, size_t> plans;
    for (const uint32_t id : baseColumns_) {
        Column& column = columns_[id];
        const uint16_t start = column.start.GetDateNum();
        if (start != 0 && column.kind == kFact) facts[{start, column.line}] = rowSlots_.size();
        if (start != 0 && column.kind == kPlan) plans[start] = rowSlots_.size();
        rowSlots_.push_back({&Stored<int64_t>(column.value), column.kind, start, column.line, kNoSlot, kNoSlot});
    }
    for (RowSlot& slot : rowSlots_) {
        if (slot.kind != kDeviation || slot.start == 0) continue;
        if (const auto plan = plans.find(slot.start); plan != plans.end()) slot.plan = plan->second;
        if (const auto fact = facts.find({slot.start, slot.line}); fact != facts.end()) slot.fact = fact->second;
    }
    rowFacts_.assign(rowSlots_.size(), 0);
}

// Computes a row of the last level; rows above it return at once and get their amounts from the
// group sums. The row's key is the line its plans are stored under, while its facts come from the
// items mapped onto it, of which there may be several.
void CFullBdjPlan::FillRow(std::span<const int64_t> rowItems) {
    if (grid_.Level() != builder_.LevelCount()) return;
    const int32_t line = static_cast<int32_t>(grid_.Key());
    std::fill(rowFacts_.begin(), rowFacts_.end(), 0);
    for (const int64_t item : rowItems)
        if (const auto found = itemFacts_.find(item); found != itemFacts_.end())
            for (const auto& [slot, amount] : found->second) rowFacts_[slot] += amount;
    int64_t planTotal = 0;
    int64_t factTotal = 0;
    for (size_t n = 0; n < rowSlots_.size(); ++n) {
        const RowSlot& slot = rowSlots_[n];
        // The balance is shown but enters neither total, as the sums below add up plan and fact
        // slots alone.
        if (slot.kind == kBalance) {
            const auto found = balances_.find(line);
            *slot.value = found != balances_.end() ? found->second : 0;
        }
        if (slot.start == 0) continue;
        if (slot.kind == kPlan) {
            const auto found = plans_.find(PlanKey(line, slot.start));
            *slot.value = found != plans_.end() ? found->second : 0;
            planTotal += *slot.value;
        } else if (slot.kind == kFact) {
            *slot.value = rowFacts_[n];
            factTotal += *slot.value;
        }
    }
    // Runs after the first loop because deviations and totals need its finished plans and facts.
    // With a plan of 100 and facts of 70 and 20 on two lines, the deviations are 30 and 80, but
    // the total deviation is 100 - 90 = 10: the plan counts once, not once per line. A missing
    // plan or fact column counts as 0.
    for (const RowSlot& slot : rowSlots_) {
        if (slot.kind == kDeviation && slot.start != 0) {
            *slot.value = (slot.plan != kNoSlot ? *rowSlots_[slot.plan].value : 0) -
                          (slot.fact != kNoSlot ? rowFacts_[slot.fact] : 0);
            continue;
        }
        if (slot.start != 0) continue;
        if (slot.kind == kPlan) *slot.value = planTotal;
        if (slot.kind == kFact) *slot.value = factTotal;
        if (slot.kind == kDeviation) *slot.value = planTotal - factTotal;
    }
}

// The order of the steps matters: the loaded sums and the period date come before the columns, the
// columns before the grid base, and the plans and postings before the walk that fills the rows.
// The main period type must already be set. A window that is opened again keeps the lock it holds.
void CFullBdjPlan::Open(uint8_t mode) {
    BuildStopwatch opening(kSumsBuildLabel);
    mode_ = mode;
    builder_.LoadBudget(nullptr, budget_, 0);
    builder_.SetDirectRows(true);
    // The postings' load runs the plan statements too.
    if (mode_ == 1)
        builder_.LoadFactSums();
    else
        builder_.LoadPlanSums(0);
    opening.Lap("");
    if (budget_ != 0) {
        periodDate_ = header_.GetDatStart();
        SetPeriodByDate(periodDate_);
    } else {
        periodDate_ = periodStart_.GetDateNum();
    }
    periodGroup_ = PeriodGroupOf(mainPeriodType_);
    AttachPeriodCombo(&periodDate_, &periodGroup_);
    // The former budget context is saved on the first opening only; a second Open would otherwise
    // save this window's own budget and Close could not restore the caller's.
    if (!opened_) {
        previousBudget_ = CurrentBudget();
        previousStructure_ = CurrentBudgetStructure();
        opened_ = true;
    }
    SetCurrentBudget(budget_);
    SetCurrentBudgetStructure(structure_);
    // The window edits the budget's cells only when the user may and no other station holds it.
    if (budget_ != 0 && !readOnly_ && !locked_)
        locked_ = maltorn::s_LockRecordAbsPrm_(&g_bdjTable, budget_, VELTA_SOURCE_FILE, __LINE__) != 0;
    // Without the lock, taken or already held, locked_ stays false and the window goes on opening.
    CreateOutline();
    BuildColumns(mode_ == 1);
    CreateGridBase();
    ReadPlans();
    const std::vector<int64_t> topItems{0};
    // In mode 0 no postings are loaded and the base has no fact columns, so there is nothing to
    // group.
    if (mode_ == 1) SumPostingsByItem();
    builder_.BuildAnalyticsUnion(false);
    if (grid_.Base() != nullptr) {
        // Every row and group sum of the work table in one write.
        BulkWrite write(grid_.Base());
        builder_.WalkReportRows(0, 1, grid_.Base(), &PlanFactRowProc, this, true, mode_ == 1 ? &topItems : nullptr);
        // The rows just written are summed as kept rather than read back.
        grid_.SumUpKept();
        if (write.Open()) write.Commit();
    }
    builder_.BuildAnalyticsUnion(true);
    receivers_ = builder_.Union().Receivers();
    controlBudget_ = builder_.ControllingBudget();
    editForbidden_ = BudgetVisaForbids(budget_, structure_);
    BindColumnTotals();
    static rt::Proxy<decl::kavune::s_Otl_MakeVisible_> s_Otl_MakeVisible_;
    static rt::Proxy<decl::kavune::s_OutLine_SetBegin_> s_OutLine_SetBegin_;
    if (outline_ != nullptr) {
        s_Otl_MakeVisible_(outline_, -1);
        s_OutLine_SetBegin_(outline_);
    }
}

// Can be called twice, since the parts that must not be released again are guarded by flags. The
// outline goes before the grid base whose rows it asks about. The columns and their fields stay
// until the destructor or the next BuildColumns.
void CFullBdjPlan::Close() {
    DestroyOutline();
    CloseGridBase();
    DropGridRecords();
    // The flag is set only when this window obtained the lock, so a lock held elsewhere is not
    // released here.
    if (locked_) {
        maltorn::s_UnlockRecordAbsPrm_(&g_bdjTable, budget_, VELTA_SOURCE_FILE, __LINE__);
        locked_ = false;
    }
    if (opened_) {
        SetCurrentBudget(previousBudget_);
        SetCurrentBudgetStructure(previousStructure_);
        opened_ = false;
    }
}

void CFullBdjPlan::SumUpTree() { grid_.SumUp(); }

// Turns the column id into its position in the base; a column left out of the base, such as a fact
// in mode 0, is ignored. The icon is read during the call, so the grid must still stand on the
// changed row.
void CFullBdjPlan::PropagateChange(uint32_t parentKey, uint32_t column, int64_t oldAmount, int64_t newAmount) {
    const auto position = std::find(baseColumns_.begin(), baseColumns_.end(), column);
    if (position == baseColumns_.end()) return;
    grid_.Propagate(parentKey, static_cast<size_t>(position - baseColumns_.begin()), oldAmount, newAmount,
                    grid_.Icon() == kSubtractedRow);
}

// Where captions repeat, the lowest id wins. Ids start at kFirstColumnId, so 0 cannot be mistaken
// for a column.
uint32_t CFullBdjPlan::ColumnOf(const std::string& title) const {
    for (const auto& [id, column] : columns_)
        if (column.caption == title) return id;
    return 0;
}

bool CFullBdjPlan::GoToRow(uint32_t pathKey) { return grid_.GoTo(pathKey); }

// An unknown column answers 0, the same as an empty amount; callers that must tell them apart look
// the id up in Columns().
int64_t CFullBdjPlan::Value(uint32_t column) const {
    const auto found = columns_.find(column);
    return found != columns_.end() ? PlanGrid::Amount(found->second.value) : 0;
}

int64_t CFullBdjPlan::Total(uint32_t column) const {
    const auto found = columns_.find(column);
    return found != columns_.end() ? PlanGrid::Amount(found->second.total) : 0;
}

}  // namespace velta::budget

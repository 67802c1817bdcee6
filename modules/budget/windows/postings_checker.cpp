/*
 * Holds one posting against the budgets that a statement returns for its two accounts and its
 * date. Init keeps the posting, runs the statement and builds one report engine per budget; the
 * engines stay in a map keyed by budget, and both the grid's sums and the answers of Check come
 * from them. Init therefore has to come first: without it Run refuses, and Check finds no engine
 * and answers false. The field holders are the current record of the statement's rows, so whatever
 * moves to another row changes what the other methods read.
 */
#include "postings_checker.h"

#include <cstring>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "checker_count.h"
#include "date_rec.h"
#include "form_runs.h"
#include "full_bdj.h"
#include "obligation_tables.h"
#include "report_sums.h"
#include "statement.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "window_wrappers.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;

constexpr obligations::Statement kCheckedBudgets = sql::Named("qwBdjChecked");
constexpr int32_t kSumDecimals = 6;
// Sums are integers scaled by a million, so 1.00 is 1'000'000 and a cent is 10'000.
constexpr int64_t kCent = 10'000;  // of a 6-decimal sum
constexpr uint32_t kByJournal = 2;
constexpr uint32_t kByBudget = 3;
constexpr uint8_t kJournalKind = 30;
constexpr int16_t kJournalTaskCode = 527;
constexpr int kLongDateForm = 1;
constexpr char kReadOnlyBudgetForm[] = "FIN\\wSelvanCObj";

// Half away from zero to whole cents.
int64_t RoundToCents(int64_t value) {
    // Integer division cuts toward zero, so the half must carry the value's sign. 1'235'000
    // becomes 1'240'000 / 10'000 = 124 cents, and -1'235'000 becomes -124 cents; with a positive
    // half the negative value would end at -123.
    const int64_t half = value < 0 ? -kCent / 2 : kCent / 2;
    return (value + half) / kCent * kCent;
}

// Copies the raw bytes of the field, so Value must have exactly the field's stored width: int64_t
// for a sum, uint16_t for a date, int16_t for a short. A wider type would read past the value.
template <class Value>
Value Read(const FieldHolder& holder) {
    Value value{};
    std::memcpy(&value, holder.Storage(), sizeof value);
    return value;
}

template <class Value>
void Write(FieldHolder& holder, Value value) {
    std::memcpy(holder.Storage(), &value, sizeof value);
}

// The data set's index, position and record buffer, put back at the end of the scope.
class DataSetState {
public:
    // Has to be created before the caller selects another index or moves, since it remembers what
    // is current at this moment.
    explicit DataSetState(TableDescr* rows)
        : rows_(rows), index_(rt::XCurIndex(rows)), bookmark_(rt::XBookmark(rows)), buffer_(rows) {}
    // The index and the position go back here; buffer_ is destroyed after this body has run, so
    // the record's contents come back last, whatever the move to the bookmark did to them.
    ~DataSetState() {
        rt::XSelectIndex(rows_, index_);
        rt::XGotoBookmark(rows_, bookmark_);
    }
    DataSetState(const DataSetState&) = delete;
    DataSetState& operator=(const DataSetState&) = delete;

private:
    TableDescr* rows_;
    uint32_t index_;
    int64_t bookmark_;
    rt::ScopeRecBuf buffer_;
};

}  // namespace

// The LiveCheckers::Open here is matched by one Close in the destructor. A copied checker would
// close without having opened, which is one reason copying is deleted.
CBdjPrwChecker::CBdjPrwChecker()
    : MeroBFrame(kPostingsCheckerForm, &rt::g_meroModule),
      statementName_(LiveCheckers::Open()),
      journalDocCode_(kJournalTaskCode),
      debitPlan_("BdjPrw_PlDt", kSumDecimals, "Сумма плана дебита"),
      debitFact_("BdjPrw_FcDt", kSumDecimals, "Сумма факта дебита"),
      debitDeviation_("BdjPrw_DlDt", kSumDecimals, "Сумма отклонения дебита"),
      creditPlan_("BdjPrw_PlKt", kSumDecimals, "Сумма плана кредита"),
      creditFact_("BdjPrw_FcKt", kSumDecimals, "Сумма факта кредита"),
      creditDeviation_("BdjPrw_DlKt", kSumDecimals, "Сумма отклонения кредита") {}

CBdjPrwChecker::~CBdjPrwChecker() {
    LiveCheckers::Close();
    FreeEngines();
    budgets_.Close();
}

void CBdjPrwChecker::Init(int32_t debitAccount, int32_t creditAccount, int64_t debitItem, int64_t creditItem,
                          uint16_t date, int64_t amount) {
    debitAccount_ = debitAccount;
    creditAccount_ = creditAccount;
    debitItem_ = debitItem;
    creditItem_ = creditItem;
    date_ = date;
    amount_ = amount;
    // Records that a posting was given, not that a budget was found: it is set before the
    // statement runs.
    initialised_ = 1;
    // Init may be called again for another posting, so the engines and rows of the previous one go
    // first.
    FreeEngines();
    budgets_.Close();
    for (FieldHolder* field : std::initializer_list<FieldHolder*>{
             &budget_, &structure_, &number_, &structureCode_, &structureName_, &journal_, &journalCode_, &journalName_,
             &start_, &end_, &debitPlan_, &debitFact_, &debitDeviation_, &creditPlan_, &creditFact_, &creditDeviation_})
        budgets_.Fields().Add(field->GetFD());
    // The accounts are bound, not written into the text.
    Write(creditParam_, creditAccount);
    Write(debitParam_, debitAccount);
    Write(dateParam_, date);
    budgets_.Params().Add(creditParam_.GetFD()).Add(debitParam_.GetFD()).Add(dateParam_.GetFD());
    // A failed Prepare skips Execute. Either failure leaves the engine map empty, so Check then
    // answers false for every budget.
    if (budgets_.Prepare(statementName_.c_str(), kCheckedBudgets.text, 1) == 0 || budgets_.Execute() == 0) {
        budgets_.Close();
        return;
    }
    LoadEngines();
    TableDescr* rows = Budgets();
    // The indexes are defined only when absent. The first begins with the journal, which
    // RestrictToJournal selects by; the second finds a budget's row for CheckBudget.
    if (rt::XHasIndex(rows, kByJournal) == 0) rt::XDefineIndex(rows, kByJournal, "Bdj_Jrn,Bdj_Nmr");
    if (rt::XHasIndex(rows, kByBudget) == 0) rt::XDefineIndex(rows, kByBudget, "Bdj_Rcd");
    // RestrictToJournal relies on this index being current, which is why CheckBudget puts it back
    // after its own search.
    rt::XSelectIndex(rows, kByJournal);
}

void CBdjPrwChecker::LoadEngines() {
    FreeEngines();
    TableDescr* rows = Budgets();
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) {
        const int32_t id = Read<int32_t>(budget_);
        // A new budget gets a null slot here, filled just below. A budget that comes in several
        // rows finds its engine already built, and only the row's sums are written again.
        std::unique_ptr<CheckedBudget>& checked = engines_[id];
        if (checked == nullptr) {
            checked = std::make_unique<CheckedBudget>();
            CBldBdjTreeAndCrc32& engine = checked->engine;
            // The order is fixed: the build needs the loaded budget, the plan lines are those the
            // build read, and FillRow needs the accumulated sums.
            engine.LoadBudget(nullptr, id, 1);
            engine.Build();
            engine.AccumulateSums();
            ReadPlans(*checked);
        }
        // FillRow only changes the field holders; the update after it stores them in the current
        // row.
        FillRow(*checked);
        rt::XUpdate(rows);
    }
}

// The plan of a row and period is the sum of all its stored rows, adjustments included, as the
// engine's build read them.
void CBdjPrwChecker::ReadPlans(CheckedBudget& budget) {
    TableDescr* rows = budget.engine.PlanLines();
    // Without plan lines, or without one of the three fields, the plans stay empty and Side
    // reports a plan of 0.
    if (rows == nullptr) return;
    const MeroFD* line = FieldOf(*rows, "BdjCh_Rcd");
    const MeroFD* start = FieldOf(*rows, "BdjP_DateB");
    const MeroFD* sum = FieldOf(*rows, "BdjP_Sm");
    if (line == nullptr || start == nullptr || sum == nullptr) return;
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) {
        const auto row = static_cast<uint32_t>(*static_cast<const int32_t*>(line->storage));
        // The line's start date goes through the same FindPeriod as the posting's date in Side, so
        // both arrive at the same key.
        const uint16_t period = budget.engine.FindPeriod(*static_cast<const uint16_t*>(start->storage));
        // A missing key starts at 0. Stored rows of 500.00 and -100.00 for one row and period give
        // 500'000'000 - 100'000'000, a plan of 400.00.
        budget.plans[{row, period}] += *static_cast<const int64_t*>(sum->storage);
    }
}

// Works out plan and fact before the posting is added; the callers add the amount. Side 0 is debit
// and 1 is credit. A side without an item, like an account outside the scheme, returns zeros with
// inScheme false.
CBdjPrwChecker::SideSums CBdjPrwChecker::Side(CheckedBudget& budget, int64_t item, int32_t account, int32_t side) {
    SideSums sums;
    if (item == 0) return sums;
    CBldBdjTreeAndCrc32& engine = budget.engine;
    const int32_t line = engine.FindRowByAccount(account, side);
    // An account the budget's scheme does not carry on this side is not the budget's to check.
    if (line == 0) return sums;
    sums.inScheme = true;
    const uint16_t period = engine.FindPeriod(date_);
    const uint32_t row = engine.FindRowByKey(item);
    // No plan for this row and period means a plan of 0 with inScheme still true, so a fact above
    // zero counts as an excess.
    const auto plan = budget.plans.find({row, period});
    if (plan != budget.plans.end()) sums.plan = plan->second;
    // The fact is the cell of the account's own line, whereas the plan is kept by row and period
    // alone.
    sums.fact = engine.GetCellSum(ReportCellKey(row, kPostingSumKind, period, static_cast<uint8_t>(line)));
    return sums;
}

// The fact shown already includes the posting. With a plan of 1000.00, a fact of 900.00 and an
// amount of 150.00 the row shows a fact of 1050.00 and a deviation of -50.00. A side outside the
// scheme shows three zeros.
void CBdjPrwChecker::FillRow(CheckedBudget& budget) {
    struct Shown {
        SideSums sums;
        LocFDSum& plan;
        LocFDSum& fact;
        LocFDSum& deviation;
    };
    const Shown sides[] = {{Side(budget, debitItem_, debitAccount_, 0), debitPlan_, debitFact_, debitDeviation_},
                           {Side(budget, creditItem_, creditAccount_, 1), creditPlan_, creditFact_, creditDeviation_}};
    for (const Shown& side : sides) {
        const int64_t fact = side.sums.inScheme ? RoundToCents(side.sums.fact + amount_) : 0;
        Write(side.fact, fact);
        Write(side.plan, RoundToCents(side.sums.plan));
        Write(side.deviation, RoundToCents(side.sums.plan - fact));
    }
}

// Compares the unrounded sums, unlike the grid, and strictly: a fact that just reaches the plan is
// no excess.
bool CBdjPrwChecker::CheckBudget(CheckedBudget& budget) {
    const SideSums debit = Side(budget, debitItem_, debitAccount_, 0);
    const SideSums credit = Side(budget, creditItem_, creditAccount_, 1);
    TableDescr* rows = Budgets();
    // Checking can happen while the grid shows these rows, so the index, position and record must
    // come back on return.
    const DataSetState state(rows);
    rt::XSelectIndex(rows, kByBudget);
    // The search takes its key from the record, so the budget goes into its field first. The
    // number and name read below then belong to this budget.
    Write(budget_, budget.engine.Budget());
    rt::XFastGetKey(rows, __FILE_NAME__, __LINE__);
    const std::string number = number_.ValueStr();
    const std::string structureName = structureName_.ValueStr();
    bool exceeded = false;
    // The two texts fill the two %s of the message in this order: number, then structure name.
    const auto tell = [&](const char* format) {
        rt::XMessBoxStr(kExcessTitle, format, 0, 0, number.c_str(), structureName.c_str());
        exceeded = true;
    };
    // With one item on both sides the posting reaches the same row twice. For a plan of 1000.00, a
    // fact of 900.00 and an amount of 60.00, one side alone gives 960.00 and passes, but both give
    // 1020.00 and one common message. Two empty items end here too, with false.
    if (debitItem_ == creditItem_) {
        if (debit.inScheme && debit.fact + amount_ + amount_ > debit.plan) tell(kBothSidesExcess);
        return exceeded;
    }
    if (debit.inScheme && debit.fact + amount_ > debit.plan) tell(kDebitExcess);
    if (credit.inScheme && credit.fact + amount_ > credit.plan) tell(kCreditExcess);
    return exceeded;
}

bool CBdjPrwChecker::Check(int32_t budget) {
    if (budget != 0) {
        const auto checked = engines_.find(budget);
        return checked != engines_.end() && CheckBudget(*checked->second);
    }
    bool exceeded = false;
    // CheckBudget stands left of the || so that it still runs, and tells, after an earlier budget
    // was exceeded.
    for (auto& [id, checked] : engines_) exceeded = CheckBudget(*checked) || exceeded;
    return exceeded;
}

int CBdjPrwChecker::Run(int mode) {
    if (initialised_ == 0) {
        rt::XMessBoxStr(kCheckerNotReadyTitle, kCheckerNotReady, 0, 0);
        return 0;
    }
    return XRunFormByMode(this, mode);
}

void CBdjPrwChecker::RestrictToJournal() {
    TableDescr* rows = Budgets();
    if (rows == nullptr) return;
    // The journal goes into the record as the key of the restriction. A count of 0 key fields
    // shows all journals, 1 holds the rows to the first field of the index.
    Write(journal_, journalFilter_);
    rt::XPart(rows, journalFilter_ == kAllJournals ? 0 : 1, __FILE_NAME__, __LINE__);
}

void CBdjPrwChecker::ShowPeriod() {
    const auto start = Read<uint16_t>(start_);
    const auto end = Read<uint16_t>(end_);
    // A row without a start or an end keeps the period text shown before.
    if (start == 0 || end == 0) return;
    TDateRec from = TDateRec::FromNum(start);
    TDateRec to = TDateRec::FromNum(end);
    period_.SetStr((from.FormatLong(kLongDateForm) + " - " + to.FormatLong(kLongDateForm)).c_str());
}

void CBdjPrwChecker::OpenCurrentBudget() {
    TableDescr* rows = Budgets();
    // Loading the current row brings the grid's selection into the field holders read below.
    if (rows == nullptr || rt::XHasRecord(rows) == 0 || rt::XLoadCurrent(rows) == 0) return;
    const int32_t id = Read<int32_t>(budget_);
    if (id == 0) return;
    const auto checked = engines_.find(id);
    CFullBdj window(id, Read<int32_t>(structure_), kReadOnlyBudgetForm);
    window.SetReadOnly();
    window.SetJrn(Read<int16_t>(journal_));
    window.SetViewMode(ViewMode::kReadOnly);
    // The budget's own controlling budget, as its engine read it with the header.
    window.SetCnBdj(checked != engines_.end() ? checked->second->engine.ControllingBudget() : 0);
    window.QuickView(1);
}

int CBdjPrwChecker::OnEvent(int event, intptr_t argument) {
    switch (event) {
        case kEventOpened: {
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->BindControl(this, kJournalCodeControl, comboCode_.GetFD());
                rt::g_meroWindow->BindControl(this, kJournalNameControl, comboName_.GetFD());
            }
            static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
            static rt::Proxy<decl::porvek6::s_JR_ProcAdvCmb_> s_JR_ProcAdvCmb_;
            // The combo gets the address of journalFilter_. The class itself never assigns it
            // after the default kAllJournals, so this is the way a chosen journal reaches
            // RestrictToJournal.
            const decl::porvek6::JournalComboBlock block{kJournalKind, &journalDocCode_, &journalFilter_, 1};
            f_cmbAddUsrCombo_(kJournalCodeControl, kJournalNameControl,
                              decl::kavune::AsComboProc(s_JR_ProcAdvCmb_.Entry()), &block,
                              static_cast<int>(sizeof block));
            return 0;
        }
        case kEventShown:
            // Restricted before the grid is bound, so the grid starts with the chosen journal's
            // rows.
            RestrictToJournal();
            IMeroWindow_BindGrid(this, kBudgetsGrid, Budgets());
            BindGridColumns(this, kBudgetsGrid,
                            {number_.GetFD(), structureCode_.GetFD(), structureName_.GetFD(), journalCode_.GetFD(),
                             debitPlan_.GetFD(), debitFact_.GetFD(), debitDeviation_.GetFD(), creditPlan_.GetFD(),
                             creditFact_.GetFD(), creditDeviation_.GetFD()});
            IMeroWindow_RefreshControl(this, nullptr, kBudgetsGrid);
            return 0;
        case kRestrictToJournal:
            RestrictToJournal();
            return 0;
        case kEventFieldChanged:
            if (static_cast<uint32_t>(argument) == kJournalCodeControl) {
                RestrictToJournal();
                IMeroWindow_RefreshControl(this, nullptr, kBudgetsGrid);
            }
            return 0;
        case kEventRowStyle:
            ShowPeriod();
            return 0;
        case kEventEnter:
        // The grid's control number also arrives as an event and opens the budget just as Enter
        // does.
        case static_cast<int>(kBudgetsGrid):
            OpenCurrentBudget();
            return 0;
        case kEventClosing:
            // The rows belong to the checker and outlive the dialog, so the grid lets go of them
            // here.
            IMeroWindow_BindGrid(this, kBudgetsGrid, nullptr);
            if (Budgets() != nullptr) rt::XRange(Budgets(), 0, __FILE_NAME__, __LINE__);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::budget

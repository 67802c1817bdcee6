// The period columns of the budget data model: the grid's columns laid out for the period set-up,
// their periods, and the module-wide column tables.
#include <string>

#include "budget_data.h"
#include "column_tables.h"
#include "host_procedures.h"
#include "period_layout.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"
#include "velta/text.h"
#include "velta/widgets.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kGridWindowId = 0x6000001;
constexpr uint8_t kGridStyle = 0x8a;
constexpr uint8_t kColumnWidth = 20;
constexpr uint16_t kTitleHeight = 30;
// Marks columns that belong to no fact source; the balance and plan columns are registered with
// it.
constexpr int32_t kNoSource = -1;
constexpr int32_t kSumDecimals = 6;

// The field takes the currency's decimals.
void TakeCurrency(uint8_t currency, FieldHolder& field) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    LocFDByte currencyField("BdjStr_Val");
    FldRef_SetLong(FldRef{&currencyField}, currency);
    f_GetValSm_(currencyField.GetFD(), field.GetFD(), nullptr);
}

}  // namespace

TBdjData::~TBdjData() { DropColumnGrid(); }

void TBdjData::SetPeriodSetup(int32_t horizon, int32_t columnPeriod, uint16_t startDate) {
    horizon_ = horizon;
    columnPeriod_ = columnPeriod;
    startDate_ = startDate;
}

void TBdjData::SetCurrency(uint8_t currency) { currency_ = currency; }

// Clearing the flag makes a second call do nothing, so a rebuild and the destructor can both come
// through here.
void TBdjData::DropColumnGrid() {
    if (!gridCreated_) return;
    DsrDestroy(&grid_);
    gridCreated_ = false;
}

// Null until a grid has been created, which includes a build made without a frame or a grid
// control.
const kavune::DsrFieldRecord* TBdjData::GridField(uint32_t columnId) {
    static rt::Proxy<kavune::s_DSR_FindFldId_> s_DSR_FindFldId_;
    if (!gridCreated_) return nullptr;
    return static_cast<const kavune::DsrFieldRecord*>(s_DSR_FindFldId_(&grid_, columnId));
}

// Creates the column's field, puts it into the grid if it is wanted there, and sets the caption.
// It uses nextColId_ but does not advance it: after true the caller must do that, through
// RegisterPeriodColumn or directly, as the totals do. After false the id is still free for the
// next column.
bool TBdjData::AddColumn(int32_t& counter, const std::string& caption, bool noGrid, bool shown, MeroBFrame* frame) {
    static rt::Proxy<kavune::s_DSR_AddFld_> s_DSR_AddFld_;
    ++counter;
    const std::string number = std::to_string(counter);
    // The record below points into this holder. Holding it by pointer in columnFields_ keeps it
    // alive after the call and at the same address while the list grows.
    auto& field = columnFields_.emplace_back(std::make_unique<LocFDSum>("Bdj_Sm" + number, kSumDecimals));
    TakeCurrency(currency_, *field);
    kavune::DsrFieldRecord record{};
    record.field = field->GetFD();
    rt::XStrCopy(record.caption, caption.c_str(), kavune::kDsrCaptionChars);
    rt::XStrCopy(record.title, caption.c_str(), kavune::kDsrCaptionChars);
    record.width = kColumnWidth;
    record.titleWidth = kColumnWidth;
    record.flags = shown ? kavune::kDsrFieldShown : kavune::kDsrFieldHidden;
    record.titleFlags = record.flags;
    record.column = nextColId_;
    record.counter = counter;
    record.titleHeight = kTitleHeight;
    // A column that is not shown skips the grid but still succeeds, so it gets its id and is
    // registered like the others.
    if (!noGrid && shown) {
        if (s_DSR_AddFld_(&grid_, &record) == 0) return false;
        auto display = std::make_unique<BFldSum>("Bdj_SSm" + number, kSumDecimals);
        TakeCurrency(currency_, *display);
        displayFields_[nextColId_] = std::move(display);
    }
    if (frame != nullptr) Widget(frame, nextColId_).SetText(caption);
    return true;
}

// Files the column just added under its id in periods_ and in the module-wide tables, which find
// it by id and source or by date, kind and source.
void TBdjData::RegisterPeriodColumn(int32_t kind, const TPeriod& period, int32_t source, uint8_t hideDeviation) {
    // The balance column goes under the empty date, while periods_ keeps its real range; other
    // columns go under the first day of their period.
    const uint16_t date = kind == kColumnBalance ? kEmptyDate : period.start.GetDateNum();
    RegisterColumn(date, kind);
    // Relies on RegisterColumn having moved nextColId_ one past the id that AddColumn used.
    const uint32_t id = nextColId_ - 1;
    periods_[id] = period;
    ColumnTables& tables = ModuleColumnTables();
    tables.info[{id, source}] = {date, id, kind, source, hideDeviation};
    tables.ids[{date, kind, source}] = id;
    tables.sources[id] = source;
}

// Lays the columns out in a fixed order: the balance, then for each period its plan followed by a
// fact and a deviation per source, then three totals. Three periods and two sources give 1 + 3 *
// (1 + 2 * 2) + 3 = 19 columns, hidden ones included.
bool TBdjData::BuildPeriodColumns(MeroBFrame* frame, uint32_t gridControl, uint8_t showFact) {
    // Tested before anything is dropped, so a set-up that cannot be laid out leaves the existing
    // grid and tables as they were.
    if (horizon_ == 0 || columnPeriod_ == 0 || columnPeriod_ > horizon_) return false;
    showFact_ = showFact != 0;
    // Must come before the record is reset, because the old grid is destroyed through that same
    // record.
    DropColumnGrid();
    grid_ = {};
    const bool noGrid = frame == nullptr || gridControl == 0;
    if (!noGrid) {
        // The window library finds the grid by its control; the frame does not fit the 32-bit argument.
        DsrCreate(&grid_, 1, 0, static_cast<int32_t>(gridControl), static_cast<int32_t>(kGridWindowId), kGridStyle, 0);
        gridCreated_ = true;
    }

    ColumnTables& tables = ModuleColumnTables();
    tables.info.clear();
    tables.ids.clear();

    const PeriodWords& words = UserPeriodWords();
    // Shared by the AddColumn calls below, so the numbers in the field names run on across periods
    // and totals.
    int32_t counter = 0;
    if (AddColumn(counter, words.balance, noGrid, true, frame))
        RegisterPeriodColumn(kColumnBalance, TPeriod(TDateRec::FromNum(startDate_), HorizonEnd(horizon_, startDate_)),
                             kNoSource, 0);

    // Read once, ahead of the periods. If the list is empty, each period gets its plan column
    // alone.
    const std::vector<FactSource> sources = FactSources(CurrentBudgetStructure());
    ForEachPeriod(horizon_, columnPeriod_, startDate_, [&](const TPeriod& period, const std::string& caption) {
        if (AddColumn(counter, caption + words.plan, noGrid, true, frame))
            RegisterPeriodColumn(kColumnPlan, period, kNoSource, 0);
        for (const FactSource& source : sources) {
            if (AddColumn(counter, caption + " " + source.name, noGrid, showFact != 0, frame))
                RegisterPeriodColumn(kColumnFact, period, source.number, 0);
            if (AddColumn(counter, caption + words.deviation + source.name, noGrid,
                          showFact != 0 && source.hideDeviation == 0, frame))
                RegisterPeriodColumn(kColumnDeviation, period, source.number, source.hideDeviation);
        }
    });

    // In the order of words.totals: plan, fact, deviation. The plan total is shown whatever
    // showFact says.
    const bool totalShown[] = {true, showFact != 0, showFact != 0};
    // Totals use up an id but are not registered with a period, so GetPeriodRange answers an empty
    // TPeriod for them.
    for (size_t i = 0; i < words.totals.size(); ++i)
        if (AddColumn(counter, words.totals[i], noGrid, totalShown[i], frame)) ++nextColId_;
    return true;
}

TPeriod TBdjData::GetPeriodRange(uint32_t columnId) const {
    const auto found = periods_.find(columnId);
    return found != periods_.end() ? found->second : TPeriod();
}

// The plan, fact and deviation columns of a period share its start date, so several entries can
// match and the first one met is returned. The first column is passed over; 0 means no match.
uint32_t TBdjData::FindPeriodByDate(uint16_t date) const {
    for (const auto& [id, period] : periods_)
        if (id != kFirstColumnId && period.start.GetDateNum() == date) return id;
    return 0;
}

// The grid, its fields and the showFact_ setting are not taken over; they stay this object's own.
void TBdjData::CopySetup(const TBdjData& other) {
    startDate_ = other.startDate_;
    horizon_ = other.horizon_;
    columnPeriod_ = other.columnPeriod_;
    currency_ = other.currency_;
    nextColId_ = other.nextColId_;
    periods_ = other.periods_;
    first_.Assign(other.first_);
    first_.Clear();
}

}  // namespace velta::budget
